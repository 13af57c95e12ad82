#include "loader/boot_session.h"

#include <array>
#include <fstream>

#include "loader/image_stream.h"
#include "loader/image_table.h"
#include "loader/link_port.h"
#include "platform/clock/clock.h"

namespace vk::loader {

namespace {

using std::chrono::milliseconds;

// Idle time of the reader between two rounds over the ports when nothing came.
constexpr milliseconds kReaderIdle{2};
constexpr milliseconds kPhasePoll{10};

std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Instrument texts are single-byte (Latin-1); the window shows UTF-8.
std::string toUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

LoaderEvent event(LoaderEvent::Kind kind, std::string text = {}, int value = 0) {
    LoaderEvent e{kind, std::move(text), std::nullopt, value, Outcome::Success};
    return e;
}

LoaderEvent message(TextId id) {
    LoaderEvent e = event(LoaderEvent::Kind::Message);
    e.message = id;
    return e;
}

} // namespace

std::optional<TextId> confirmMessage(ConfirmResult result) {
    switch (result) {
    case ConfirmResult::Sending:
        return std::nullopt;
    case ConfirmResult::NoPort:
        return TextId::ErreurCOM;
    case ConfirmResult::NoBanner:
    case ConfirmResult::HandshakeIncomplete:
    case ConfirmResult::Refused:
        return TextId::ErreurBoot;
    case ConfirmResult::ImageUnreadable:
        return TextId::MauvaisFichierDV;
    }
    return std::nullopt;
}

BootSession::BootSession(SessionConfig config, EventSink sink)
    : config_(std::move(config)), sink_(std::move(sink)) {
    if (!config_.opener) config_.opener = linkOpener();
}

BootSession::~BootSession() {
    shuttingDown_ = true;
    stop();
}

std::int64_t BootSession::nowMs() const {
    return vk::clock::current().now().count();
}

void BootSession::publish(const LoaderEvent& e) {
    if (!sink_) return;
    std::lock_guard lock(sinkMutex_);
    sink_(e);
}

void BootSession::publish(const std::vector<LoaderEvent>& events) {
    for (const auto& e : events)
        publish(e);
}

std::vector<PortOpenResult> BootSession::openPorts(const std::vector<PortCandidate>& candidates) {
    std::vector<PortOpenResult> results;
    const auto info = imageInfo(config_.image);
    const PortSettings settings{linkSpeed(config_.image), !(info && info->elf)};
    {
        std::lock_guard lock(portsMutex_);
        if (!slots_.empty() || reader_.joinable()) return results;
        slots_.reserve(candidates.size());
        for (const auto& candidate : candidates) {
            PortOpenResult result{candidate, false, {}};
            auto port = config_.opener(candidate, settings, result.error);
            if (port) {
                port->flush();
                result.opened = true;
            }
            slots_.push_back({candidate, std::move(port), {}});
            results.push_back(std::move(result));
        }
    }
    reader_ = std::jthread([this](std::stop_token st) { readerLoop(st); });
    return results;
}

void BootSession::readerLoop(std::stop_token stop) {
    std::array<std::uint8_t, 512> buffer{};
    while (!stop.stop_requested()) {
        bool any = false;
        std::vector<LoaderEvent> events;
        {
            std::lock_guard lock(portsMutex_);
            for (std::size_t i = 0; i < slots_.size(); ++i) {
                auto& slot = slots_[i];
                if (!slot.port) continue;
                long n = slot.port->read(buffer, milliseconds(0));
                if (n > 0) {
                    slot.collector.feed({buffer.data(), static_cast<std::size_t>(n)});
                    any = true;
                }
                // A text is complete once a carriage return came and the line went quiet
                // (or the text is as long as one event takes).
                while (slot.collector.ready() && (n <= 0 || slot.collector.size() >= kMaxTextBytes))
                    handleText(static_cast<int>(i), slot.collector.take(), events);
            }
        }
        publish(events);
        // The boot loader refused before the user confirmed: the session ends here.
        if (refused_) {
            release(false, Outcome::Refused);
            return;
        }
        if (!any) std::this_thread::sleep_for(kReaderIdle);
    }
}

void BootSession::handleText(int slotIndex, const std::string& text, std::vector<LoaderEvent>& events) {
    const auto actions = classifyText(text, config_.image);
    if (actions.ignored) return;
    if (actions.modelError) {
        auto e = event(LoaderEvent::Kind::ModelError);
        e.message = TextId::ErreurModel;
        events.push_back(e);
        return;
    }
    const bool sending = sending_.load();
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    // Once the transfer runs, the port stays where it is and only the sender writes.
    if (!sending && actions.port == PortDecision::Take) {
        portCom_ = slotIndex;
        chargeScope_ = true;
        portName_ = slot.candidate.name;
        events.push_back(event(LoaderEvent::Kind::BootOn, bootOnText(slot.candidate.name)));
        if (actions.writeStart && slot.port) slot.port->write(bytesOf("START"), config_.portTimeout);
    } else if (!sending && actions.port == PortDecision::Release) {
        portCom_ = -1;
        chargeScope_ = false;
        events.push_back(event(LoaderEvent::Kind::BootOff, std::string(fixed::kBootOff)));
    }
    if (actions.startOk && !sending) answerStartOk(slotIndex);
    if (sending) {
        lastAnswerMs_ = nowMs();
        // The phases only move forward, one step at a time, so that each one is shown.
        if (actions.state)
            for (int next = razFlash_.load() + 1; next <= *actions.state; ++next)
                if (auto e = changeState(static_cast<FlashState>(next))) events.push_back(*e);
    }
    if (actions.error) {
        envoiActif_ = false;
        if (sending)
            errorSeen_ = true;
        else if (slotIndex == portCom_.load())
            refused_ = true; // remembered: the confirmation must not start the sender after it
    }
    if (actions.append) events.push_back(event(LoaderEvent::Kind::Message, toUtf8(text)));
}

void BootSession::answerStartOk(int slotIndex) {
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    if (!slot.port || config_.imageSize <= 0) return;
    auto image = loadElfImage(config_.imagePath.string(), static_cast<std::uint64_t>(config_.imageSize));
    if (!image) return;
    const auto reply = handshakeText(static_cast<std::uint32_t>(image->size()), Checksum(*image));
    if (slot.port->write(bytesOf(reply), config_.portTimeout) != reply.size()) return;
    std::lock_guard lock(handshakeMutex_);
    ptELF_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(*image));
    handshakeSlot_ = slotIndex;
}

ConfirmResult BootSession::confirm() {
    std::unique_lock lock(portsMutex_);
    if (refused_) return ConfirmResult::Refused;
    if (sending_ || released_) return ConfirmResult::NoPort; // already sending, or over
    const int kept = portCom_.load();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (static_cast<int>(i) != kept) slots_[i].port.reset();
    if (kept < 0 || !slots_[static_cast<std::size_t>(kept)].port) {
        portCom_ = -1;
        lock.unlock();
        release(false, Outcome::NotStarted); // nothing left open: the reader ends too
        return ConfirmResult::NoPort;
    }
    if (!chargeScope_) return ConfirmResult::NoBanner;

    const auto info = imageInfo(config_.image);
    if (!info || config_.imageSize <= 0) return ConfirmResult::ImageUnreadable;
    std::shared_ptr<const std::vector<std::uint8_t>> image;
    if (info->elf) {
        std::lock_guard handshake(handshakeMutex_);
        if (handshakeSlot_ != kept || !ptELF_) return ConfirmResult::HandshakeIncomplete;
        image = ptELF_;
    } else {
        std::error_code ec;
        if (std::filesystem::file_size(config_.imagePath, ec) !=
                static_cast<std::uintmax_t>(config_.imageSize) ||
            ec)
            return ConfirmResult::ImageUnreadable;
    }

    // A fresh start: every counter and both states back to zero.
    counter_ = 0;
    percent_ = 0;
    razFlash_ = 0;
    errorSeen_ = false;
    envoiActif_ = true;
    sendSlot_ = kept;
    lastAnswerMs_ = nowMs();
    sending_ = true;
    SerialPort* port = slots_[static_cast<std::size_t>(kept)].port.get();
    lock.unlock();

    sender_ = std::jthread([this, port, image] {
        if (image)
            sendElf(*port, *image);
        else
            sendHex(*port);
        senderMain();
    });
    return ConfirmResult::Sending;
}

void BootSession::countSent(std::uint64_t bytes) {
    const auto total = counter_ += bytes;
    if (config_.imageSize <= 0) return;
    const int pct = static_cast<int>(total * 100 / static_cast<std::uint64_t>(config_.imageSize));
    if (pct > percent_.load()) {
        percent_ = pct;
        publish(event(LoaderEvent::Kind::Progress, {}, pct));
    }
}

std::optional<LoaderEvent> BootSession::changeState(FlashState state) {
    const int value = static_cast<int>(state);
    if (razFlash_.exchange(value) == value) return std::nullopt;
    std::string text;
    if (state == FlashState::Erasing) text = fixed::kErasing;
    if (state == FlashState::Programming) text = fixed::kProgramming;
    return event(LoaderEvent::Kind::Phase, std::move(text), value);
}

void BootSession::setState(FlashState state) {
    if (auto e = changeState(state)) publish(*e);
}

void BootSession::sendHex(SerialPort& port) {
    std::ifstream in(config_.imagePath, std::ios::binary);
    HexLineReader reader(in);
    const auto threshold = imageInfo(config_.image)->eraseThreshold;
    auto timeout = config_.portTimeout;
    HexLine line;
    while (envoiActif_ && !stopRequested_) {
        const auto status = reader.next(line);
        if (status == HexLineReader::Status::End) break;
        if (status != HexLineReader::Status::Line) { // an unreadable or overlong line: nothing half-sent
            envoiActif_ = false;
            break;
        }
        line.text.push_back('\n');
        if (port.write(bytesOf(line.text), timeout, &envoiActif_) != line.text.size()) {
            envoiActif_ = false;
            break;
        }
        countSent(line.consumed);
        const auto count = static_cast<std::int64_t>(counter_.load());
        const auto state = static_cast<FlashState>(razFlash_.load());
        if (state == FlashState::Sending && count > threshold && count <= threshold + kProgrammingOffset) {
            setState(FlashState::Erasing);
            timeout = config_.eraseTimeout;
        } else if (state == FlashState::Erasing && count > threshold + kProgrammingOffset) {
            setState(FlashState::Programming);
            timeout = config_.programTimeout;
        }
    }
}

void BootSession::sendElf(SerialPort& port, const std::vector<std::uint8_t>& image) {
    std::size_t offset = 0;
    while (offset < image.size() && envoiActif_ && !stopRequested_) {
        const auto block = nextBlockSize(image.size() - offset);
        const auto written = port.write({image.data() + offset, block}, config_.portTimeout, &envoiActif_);
        offset += written;
        countSent(written);
        if (written != block) {
            envoiActif_ = false;
            break;
        }
    }
}

void BootSession::waitForPhases() {
    lastAnswerMs_ = nowMs();
    while (razFlash_.load() != static_cast<int>(FlashState::Finished) && !errorSeen_ && !stopRequested_) {
        if (nowMs() - lastAnswerMs_.load() > config_.answerLimit.count()) return;
        vk::clock::sleepMs(kPhasePoll.count());
    }
}

void BootSession::senderMain() {
    const bool elf = imageInfo(config_.image)->elf;
    const bool complete = counter_.load() == static_cast<std::uint64_t>(config_.imageSize);
    if (!complete) showTransferError();
    if (!elf)
        setState(FlashState::Finished);
    else if (complete && !errorSeen_ && !stopRequested_)
        waitForPhases();

    Outcome outcome = Outcome::Interrupted;
    if (complete) {
        if (elf && razFlash_.load() != static_cast<int>(FlashState::Finished))
            outcome = errorSeen_ ? Outcome::InstrumentError
                                 : (stopRequested_ ? Outcome::Interrupted : Outcome::NoAnswer);
        else
            outcome = Outcome::Success;
    }
    release(true, outcome);
}

void BootSession::showTransferError() {
    if (!transferErrorShown_.exchange(true)) publish(message(TextId::ErreurTransfert));
}

void BootSession::release(bool drain, Outcome outcome) {
    if (released_.exchange(true)) return;
    bool portKept = false;
    {
        std::lock_guard lock(portsMutex_);
        const int kept = portCom_.load() >= 0 ? portCom_.load() : sendSlot_;
        portKept = kept >= 0 && slots_[static_cast<std::size_t>(kept)].port;
    }
    // Last answers may still be on their way: the reader goes on collecting meanwhile.
    if (drain && portKept && !shuttingDown_) vk::clock::current().sleep(config_.drainWait);
    if (reader_.joinable()) {
        reader_.request_stop();
        if (reader_.get_id() != std::this_thread::get_id())
            reader_.join(); // the reader may end the session itself
    }

    std::vector<LoaderEvent> events;
    {
        std::lock_guard lock(portsMutex_);
        // What is still waiting on the kept port is handled once more.
        const int kept = portCom_.load() >= 0 ? portCom_.load() : sendSlot_;
        if (drain && kept >= 0 && slots_[static_cast<std::size_t>(kept)].port) {
            auto& slot = slots_[static_cast<std::size_t>(kept)];
            std::array<std::uint8_t, 512> buffer{};
            long n = 0;
            while (slot.collector.size() < kMaxTextBytes &&
                   (n = slot.port->read(buffer, milliseconds(0))) > 0)
                slot.collector.feed({buffer.data(), static_cast<std::size_t>(n)});
            if (!slot.collector.empty()) handleText(kept, slot.collector.take(), events);
        }
        for (auto& slot : slots_)
            slot.port.reset();
        portCom_ = -1;
        chargeScope_ = false;
    }
    publish(events);

    // An ERROR seen up to here makes the transfer a failure, even when every byte went out.
    if (outcome == Outcome::Success && errorSeen_) outcome = Outcome::InstrumentError;
    if (outcome == Outcome::NotStarted && refused_) outcome = Outcome::Refused;
    if (outcome != Outcome::Success && outcome != Outcome::NotStarted && outcome != Outcome::Refused)
        showTransferError();
    if (outcome == Outcome::Success) {
        percent_ = 100;
        publish(event(LoaderEvent::Kind::Message, std::string(fixed::kSuccess)));
    }
    publish(event(LoaderEvent::Kind::BootOff, std::string(fixed::kBootOff)));
    outcome_ = static_cast<int>(outcome);
    finished_ = true;
    auto done = event(LoaderEvent::Kind::Finished);
    done.outcome = outcome;
    publish(done);
}

void BootSession::stop() {
    stopRequested_ = true;
    envoiActif_ = false;
    if (sender_.joinable()) {
        if (sender_.get_id() != std::this_thread::get_id()) sender_.join();
        return;
    }
    release(!shuttingDown_, Outcome::NotStarted);
}

SessionSnapshot BootSession::snapshot() const {
    SessionSnapshot s;
    s.portInUse = portInUse();
    {
        std::lock_guard lock(portsMutex_);
        if (s.portInUse) s.portName = portName_;
    }
    s.sending = sending_ && !finished_;
    s.finished = finished_;
    s.state = static_cast<FlashState>(razFlash_.load());
    s.bytesSent = counter_;
    s.imageSize = config_.imageSize > 0 ? static_cast<std::uint64_t>(config_.imageSize) : 0;
    s.percent = percent_;
    if (int o = outcome_.load(); o >= 0) s.outcome = static_cast<Outcome>(o);
    return s;
}

} // namespace vk::loader
