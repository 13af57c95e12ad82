#include "loader/link_port.h"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "platform/link/serial_session.h"

namespace vk::loader {

namespace link = vk::link;
using std::chrono::milliseconds;
using Steady = std::chrono::steady_clock;

namespace {

// The pause between two attempts while the device takes or offers nothing: short enough for a
// cancelled write to return promptly, long enough not to spin (output stopped by an XOFF).
constexpr milliseconds kPause{2};

constexpr unsigned kDiscardInput = link::kDiscardReadBuffer | link::kDiscardReceive;
constexpr unsigned kDiscardOutput = link::kDiscardWriteBuffer | link::kDiscardTransmit;

std::string failure(const char* what, link::Status s) {
    return fmt::format("{}: {}", what, link::statusDescription(s));
}

void pauseUntil(Steady::time_point end) {
    std::this_thread::sleep_for(
        std::min<Steady::duration>(kPause, std::max<Steady::duration>(end - Steady::now(), {})));
}

} // namespace

std::unique_ptr<LinkPort> LinkPort::open(const std::string& path, const PortSettings& settings,
                                         std::string& error) {
    if (!link::isSupportedBaudRate(static_cast<std::uint32_t>(settings.baud))) {
        error = fmt::format("unsupported speed {}", settings.baud);
        return nullptr;
    }
    std::unique_ptr<link::Session> session;
    if (const auto s = link::openSerialSession(path, path, session, /*exclusive=*/true); s < 0) {
        error = failure("open", s);
        return nullptr;
    }
    // Every operation takes what is there now: the waits are this class's own.
    for (const auto s :
         {session->setBaudRate(static_cast<std::uint32_t>(settings.baud)),
          session->setFlowControl(settings.xonXoff ? link::FlowControl::XonXoff : link::FlowControl::None),
          session->setSerialEndIn(link::SerialEndIn::None), session->setTimeout(0),
          session->flush(kDiscardInput | kDiscardOutput)})
        if (s < 0) {
            error = failure("configure", s);
            return nullptr;
        }
    return std::unique_ptr<LinkPort>(new LinkPort(std::move(session)));
}

LinkPort::~LinkPort() {
    session_->flush(kDiscardOutput);
    session_->close();
}

long LinkPort::read(std::span<std::uint8_t> buffer, milliseconds timeout) {
    if (buffer.empty()) return 0;
    const auto end = Steady::now() + timeout;
    for (;;) {
        std::size_t received = 0;
        const auto s = session_->read(buffer, received);
        if (received > 0) return static_cast<long>(received);
        if (s < 0 && s != link::kErrorTimeout) return -1;
        if (Steady::now() >= end) return 0;
        pauseUntil(end);
    }
}

std::size_t LinkPort::write(std::span<const std::uint8_t> data, milliseconds timeout,
                            const KeepGoing& active) {
    std::size_t done = 0;
    auto lastProgress = Steady::now();
    while (done < data.size()) {
        if (active && !active()) break;
        std::size_t written = 0;
        const auto s = session_->write(data.subspan(done), &written);
        if (written > 0) {
            done += written;
            lastProgress = Steady::now();
            continue;
        }
        if (s < 0 && s != link::kErrorTimeout) break;
        if (Steady::now() - lastProgress >= timeout) break;
        pauseUntil(lastProgress + timeout);
    }
    return done;
}

void LinkPort::flush() {
    session_->flush(kDiscardInput | kDiscardOutput);
}

PortOpener linkOpener() {
    return [](const PortCandidate& candidate, const PortSettings& settings,
              std::string& error) -> std::unique_ptr<SerialPort> {
        return LinkPort::open(candidate.path, settings, error);
    };
}

} // namespace vk::loader
