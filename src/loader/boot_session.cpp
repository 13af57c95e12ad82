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
    {
        std::lock_guard lock(stateMutex_);
        state_.shuttingDown = true;
    }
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
        bool refused = false;
        {
            std::lock_guard lock(stateMutex_);
            refused = state_.refused && !state_.sending;
        }
        // The boot loader refused before the user confirmed: the session ends here.
        if (refused) {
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
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    bool writeStart = false;
    bool startOk = false;
    {
        std::lock_guard lock(stateMutex_);
        auto& st = state_;
        // Once the transfer runs, the port stays where it is and only the sender writes.
        if (!st.sending && actions.port == PortDecision::Take) {
            st.portCom = slotIndex;
            st.chargeScope = true;
            st.portName = slot.candidate.name;
            events.push_back(event(LoaderEvent::Kind::BootOn, bootOnText(slot.candidate.name)));
            writeStart = actions.writeStart;
        } else if (!st.sending && actions.port == PortDecision::Release) {
            st.portCom = -1;
            st.chargeScope = false;
            events.push_back(event(LoaderEvent::Kind::BootOff, std::string(fixed::kBootOff)));
        }
        startOk = actions.startOk && !st.sending;
        if (st.sending) {
            st.lastAnswerMs = nowMs();
            // The phases only move forward, one step at a time, so that each one is shown.
            if (actions.state)
                for (int next = static_cast<int>(st.razFlash) + 1; next <= *actions.state; ++next)
                    if (auto e = changeState(static_cast<FlashState>(next))) events.push_back(*e);
        }
        if (actions.error) {
            st.envoiActif = false;
            if (st.sending)
                st.errorSeen = true;
            else if (slotIndex == st.portCom)
                st.refused = true; // remembered: the confirmation must not start the sender after it
        }
    }
    if (writeStart && slot.port) slot.port->write(bytesOf("START"), config_.portTimeout);
    if (startOk) answerStartOk(slotIndex);
    if (actions.append) events.push_back(event(LoaderEvent::Kind::Message, toUtf8(text)));
}

void BootSession::answerStartOk(int slotIndex) {
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    if (!slot.port || config_.imageSize <= 0) return;
    auto image = loadElfImage(config_.imagePath.string(), static_cast<std::uint64_t>(config_.imageSize));
    if (!image) return;
    const auto reply = handshakeText(static_cast<std::uint32_t>(image->size()), Checksum(*image));
    if (slot.port->write(bytesOf(reply), config_.portTimeout) != reply.size()) return;
    std::lock_guard lock(stateMutex_);
    state_.ptELF = std::make_shared<const std::vector<std::uint8_t>>(std::move(*image));
    state_.handshakeSlot = slotIndex;
}

ConfirmResult BootSession::confirm() {
    std::unique_lock ports(portsMutex_);
    std::unique_lock lock(stateMutex_);
    auto& st = state_;
    if (st.refused) return ConfirmResult::Refused;
    if (st.sending || st.released) return ConfirmResult::NoPort; // already sending, or over
    const int kept = st.portCom;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (static_cast<int>(i) != kept) slots_[i].port.reset();
    if (kept < 0 || !slots_[static_cast<std::size_t>(kept)].port) {
        st.portCom = -1;
        lock.unlock();
        ports.unlock();
        release(false, Outcome::NotStarted); // nothing left open: the reader ends too
        return ConfirmResult::NoPort;
    }
    if (!st.chargeScope) return ConfirmResult::NoBanner;

    const auto info = imageInfo(config_.image);
    if (!info || config_.imageSize <= 0) return ConfirmResult::ImageUnreadable;
    std::shared_ptr<const std::vector<std::uint8_t>> image;
    if (info->elf) {
        if (st.handshakeSlot != kept || !st.ptELF) return ConfirmResult::HandshakeIncomplete;
        image = st.ptELF;
    } else {
        std::error_code ec;
        if (std::filesystem::file_size(config_.imagePath, ec) !=
                static_cast<std::uintmax_t>(config_.imageSize) ||
            ec)
            return ConfirmResult::ImageUnreadable;
    }

    // A fresh start: every counter and both states back to zero.
    st.counter = 0;
    st.percent = 0;
    st.razFlash = FlashState::Sending;
    st.errorSeen = false;
    st.envoiActif = true;
    st.sendSlot = kept;
    st.lastAnswerMs = nowMs();
    st.sending = true;
    SerialPort* port = slots_[static_cast<std::size_t>(kept)].port.get();
    lock.unlock();
    ports.unlock();

    sender_ = std::jthread([this, port, image] {
        if (image)
            sendElf(*port, *image);
        else
            sendHex(*port);
        senderMain();
    });
    return ConfirmResult::Sending;
}

bool BootSession::keepSending() const {
    std::lock_guard lock(stateMutex_);
    return state_.envoiActif && !state_.stopRequested;
}

void BootSession::countSent(std::uint64_t bytes) {
    std::optional<int> shown;
    {
        std::lock_guard lock(stateMutex_);
        state_.counter += bytes;
        if (config_.imageSize <= 0) return;
        const int pct =
            static_cast<int>(state_.counter * 100 / static_cast<std::uint64_t>(config_.imageSize));
        if (pct > state_.percent) shown = state_.percent = pct;
    }
    if (shown) publish(event(LoaderEvent::Kind::Progress, {}, *shown));
}

std::optional<LoaderEvent> BootSession::changeState(FlashState state) {
    if (state_.razFlash == state) return std::nullopt;
    state_.razFlash = state;
    std::string text;
    if (state == FlashState::Erasing) text = fixed::kErasing;
    if (state == FlashState::Programming) text = fixed::kProgramming;
    return event(LoaderEvent::Kind::Phase, std::move(text), static_cast<int>(state));
}

void BootSession::setState(FlashState state) {
    std::optional<LoaderEvent> e;
    {
        std::lock_guard lock(stateMutex_);
        e = changeState(state);
    }
    if (e) publish(*e);
}

void BootSession::sendHex(SerialPort& port) {
    std::ifstream in(config_.imagePath, std::ios::binary);
    HexLineReader reader(in);
    const auto threshold = imageInfo(config_.image)->eraseThreshold;
    auto timeout = config_.portTimeout;
    const KeepGoing active = [this] { return keepSending(); };
    HexLine line;
    while (keepSending()) {
        const auto status = reader.next(line);
        if (status == HexLineReader::Status::End) break;
        bool sent =
            status == HexLineReader::Status::Line; // an unreadable or overlong line: nothing half-sent
        if (sent) {
            line.text.push_back('\n');
            sent = port.write(bytesOf(line.text), timeout, active) == line.text.size();
        }
        if (!sent) {
            std::lock_guard lock(stateMutex_);
            state_.envoiActif = false;
            break;
        }
        countSent(line.consumed);
        std::optional<LoaderEvent> phase;
        {
            std::lock_guard lock(stateMutex_);
            const auto count = static_cast<std::int64_t>(state_.counter);
            if (state_.razFlash == FlashState::Sending && count > threshold &&
                count <= threshold + kProgrammingOffset) {
                phase = changeState(FlashState::Erasing);
                timeout = config_.eraseTimeout;
            } else if (state_.razFlash == FlashState::Erasing && count > threshold + kProgrammingOffset) {
                phase = changeState(FlashState::Programming);
                timeout = config_.programTimeout;
            }
        }
        if (phase) publish(*phase);
    }
}

void BootSession::sendElf(SerialPort& port, const std::vector<std::uint8_t>& image) {
    const KeepGoing active = [this] { return keepSending(); };
    std::size_t offset = 0;
    while (offset < image.size() && keepSending()) {
        const auto block = nextBlockSize(image.size() - offset);
        const auto written = port.write({image.data() + offset, block}, config_.portTimeout, active);
        offset += written;
        countSent(written);
        if (written != block) {
            std::lock_guard lock(stateMutex_);
            state_.envoiActif = false;
            break;
        }
    }
}

void BootSession::waitForPhases() {
    {
        std::lock_guard lock(stateMutex_);
        state_.lastAnswerMs = nowMs();
    }
    for (;;) {
        {
            std::lock_guard lock(stateMutex_);
            if (state_.razFlash == FlashState::Finished || state_.errorSeen || state_.stopRequested) return;
            if (nowMs() - state_.lastAnswerMs > config_.answerLimit.count()) return;
        }
        vk::clock::sleepMs(kPhasePoll.count());
    }
}

void BootSession::senderMain() {
    const bool elf = imageInfo(config_.image)->elf;
    bool complete = false;
    bool waitPhases = false;
    {
        std::lock_guard lock(stateMutex_);
        complete = state_.counter == static_cast<std::uint64_t>(config_.imageSize);
        waitPhases = elf && complete && !state_.errorSeen && !state_.stopRequested;
    }
    if (!complete) showTransferError();
    if (!elf) setState(FlashState::Finished);
    if (waitPhases) waitForPhases();

    Outcome outcome = Outcome::Interrupted;
    if (complete) {
        std::lock_guard lock(stateMutex_);
        if (elf && state_.razFlash != FlashState::Finished)
            outcome = state_.errorSeen ? Outcome::InstrumentError
                                       : (state_.stopRequested ? Outcome::Interrupted : Outcome::NoAnswer);
        else
            outcome = Outcome::Success;
    }
    release(true, outcome);
}

void BootSession::showTransferError() {
    {
        std::lock_guard lock(stateMutex_);
        if (state_.transferErrorShown) return;
        state_.transferErrorShown = true;
    }
    publish(message(TextId::ErreurTransfert));
}

void BootSession::release(bool drain, Outcome outcome) {
    bool wait = false;
    {
        std::lock_guard ports(portsMutex_);
        std::lock_guard lock(stateMutex_);
        if (state_.released) return;
        state_.released = true;
        const int kept = state_.portCom >= 0 ? state_.portCom : state_.sendSlot;
        wait = drain && !state_.shuttingDown && kept >= 0 && slots_[static_cast<std::size_t>(kept)].port;
    }
    // Last answers may still be on their way: the reader goes on collecting meanwhile.
    if (wait) vk::clock::current().sleep(config_.drainWait);
    if (reader_.joinable()) {
        reader_.request_stop();
        if (reader_.get_id() != std::this_thread::get_id())
            reader_.join(); // the reader may end the session itself
    }

    std::vector<LoaderEvent> events;
    {
        std::lock_guard ports(portsMutex_);
        int kept = -1;
        {
            std::lock_guard lock(stateMutex_);
            kept = state_.portCom >= 0 ? state_.portCom : state_.sendSlot;
        }
        // What is still waiting on the kept port is handled once more.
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
        std::lock_guard lock(stateMutex_);
        state_.portCom = -1;
        state_.chargeScope = false;
    }
    publish(events);

    {
        std::lock_guard lock(stateMutex_);
        // An ERROR seen up to here makes the transfer a failure, even when every byte went out.
        if (outcome == Outcome::Success && state_.errorSeen) outcome = Outcome::InstrumentError;
        if (outcome == Outcome::NotStarted && state_.refused) outcome = Outcome::Refused;
        if (outcome == Outcome::Success) state_.percent = 100;
    }
    if (outcome != Outcome::Success && outcome != Outcome::NotStarted && outcome != Outcome::Refused)
        showTransferError();
    if (outcome == Outcome::Success) publish(event(LoaderEvent::Kind::Message, std::string(fixed::kSuccess)));
    publish(event(LoaderEvent::Kind::BootOff, std::string(fixed::kBootOff)));
    {
        std::lock_guard lock(stateMutex_);
        state_.outcome = outcome;
        state_.finished = true;
    }
    auto done = event(LoaderEvent::Kind::Finished);
    done.outcome = outcome;
    publish(done);
}

void BootSession::stop() {
    bool shuttingDown = false;
    {
        std::lock_guard lock(stateMutex_);
        state_.stopRequested = true;
        state_.envoiActif = false;
        shuttingDown = state_.shuttingDown;
    }
    if (sender_.joinable()) {
        if (sender_.get_id() != std::this_thread::get_id()) sender_.join();
        return;
    }
    release(!shuttingDown, Outcome::NotStarted);
}

bool BootSession::portInUse() const {
    std::lock_guard lock(stateMutex_);
    return state_.portCom >= 0;
}

SessionSnapshot BootSession::snapshot() const {
    std::lock_guard lock(stateMutex_);
    SessionSnapshot s;
    s.portInUse = state_.portCom >= 0;
    if (s.portInUse) s.portName = state_.portName;
    s.sending = state_.sending && !state_.finished;
    s.finished = state_.finished;
    s.state = state_.razFlash;
    s.bytesSent = state_.counter;
    s.imageSize = config_.imageSize > 0 ? static_cast<std::uint64_t>(config_.imageSize) : 0;
    s.percent = state_.percent;
    s.outcome = state_.outcome;
    return s;
}

} // namespace vk::loader
