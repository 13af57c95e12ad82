#pragma once
// A scripted stand-in for an instrument, for byte-exact tests of the dialogues.
//
// A FakeDevice holds the script and the log; every session opened on it (FakeResourceManager
// or makeFakeSession) talks to it, so the log outlives the sessions. A write that equals the
// next expected step queues that step's reply; otherwise a standing answer for that exact
// command is queued; otherwise the write is logged as unexpected. A reply is one message: on a
// non-serial session its end is the end indicator; a serial session has none (replies end on
// the termination character, as on a real port). A read with nothing queued times out at once, so a
// drain (Session::drainAndFlush) takes what is queued and finds the line quiet at once; it is
// logged as "drain <bytes>" after its "flush input".
#include "platform/link/resource_manager.h"
#include "platform/link/session.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vk::link {

class FakeDevice {
public:
    explicit FakeDevice(InterfaceType type = InterfaceType::Tcpip) : type_(type) {}

    InterfaceType interfaceType() const { return type_; }

    // Next step of the script: when the next write equals write, reply is queued and the write
    // returns writeStatus (a negative status sends nothing and queues nothing).
    FakeDevice& expect(std::string write, std::string reply = {}, Status writeStatus = kSuccess);
    // A standing answer: every write equal to command that the script does not expect queues reply.
    FakeDevice& answer(std::string command, std::string reply);
    // Queues input now, as one message.
    FakeDevice& queue(std::string bytes);
    // The next read (when input is queued or not) fails with status.
    FakeDevice& failNextRead(Status status);

    // Every write, in order (bytes as sent).
    std::vector<std::string> writes() const;
    // Every event in order: "open <resource>", "write <bytes>", "read <count> -> <status>",
    // attribute changes such as "baud 115200", "flush input", "drain <bytes>", "close".
    std::vector<std::string> events() const;
    // Writes that matched neither the script nor a standing answer.
    std::vector<std::string> unexpected() const;
    // True when every expected step has been written.
    bool scriptDone() const;
    int openCount() const;
    bool sessionOpen() const;
    SessionAttributes lastAttributes() const;

private:
    friend class FakeSession;
    struct Step {
        std::string write;
        std::string reply;
        Status status;
    };

    void log(std::string event);
    Status onWrite(std::span<const std::uint8_t> data);
    Status takeInput(std::vector<std::uint8_t>& into, std::size_t max, bool& end);
    void dropInput();
    void noteDrained(std::size_t bytes);
    void opened(const std::string& resource);
    void closed(const SessionAttributes& attributes);
    void attributesChanged(const std::string& event, const SessionAttributes& attributes);

    const InterfaceType type_;
    mutable std::mutex mutex_;
    std::deque<Step> script_;
    std::map<std::string, std::string> answers_;
    std::deque<std::string> input_;
    std::optional<Status> failRead_;
    std::vector<std::string> writes_;
    std::vector<std::string> events_;
    std::vector<std::string> unexpected_;
    int opens_ = 0;
    bool open_ = false;
    SessionAttributes attributes_;
};

// A session on a fake device.
std::unique_ptr<Session> makeFakeSession(std::shared_ptr<FakeDevice> device,
                                         const std::string& resource = "FAKE");

class FakeResourceManager : public ResourceManager {
public:
    // Opening resource gives a new session on device.
    void add(const std::string& resource, std::shared_ptr<FakeDevice> device);
    // Opening resource fails with status.
    void addFailure(const std::string& resource, Status status);
    void setSerialPorts(std::vector<SerialPortInfo> ports);
    void setUsbRaw(std::vector<std::string> names);
    // Names neither added nor failing are opened by the system's backends (for simulators).
    void setPassThrough(bool on);
    // Every resource name that open was called with, in order.
    std::vector<std::string> openAttempts() const;

    Status open(const std::string& resource, std::unique_ptr<Session>& out,
                int openTimeoutMs = 2000) override;
    std::vector<SerialPortInfo> serialPorts() override;
    std::vector<std::string> findUsbRaw(std::uint16_t vendorId) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<FakeDevice>> devices_;
    std::map<std::string, Status> failures_;
    std::vector<SerialPortInfo> ports_;
    std::vector<std::string> usbRaw_;
    bool passThrough_ = false;
    std::vector<std::string> attempts_;
};

} // namespace vk::link
