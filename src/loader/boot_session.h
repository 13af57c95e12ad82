#pragma once
// One boot-loader session: listens on every port for a boot-loader banner, keeps the port it came
// from, sends the image on a thread of its own, and releases the port at the end.
//
// Threads: a reader owns the receiving side of every open port (it plays the receive rules); the
// sender streams the image once the user confirmed. Neither touches a widget: everything the
// window shows comes through the event sink or snapshot(). The session owns the ports; both
// threads are joined before a port is closed.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "loader/receive_rules.h"
#include "loader/serial_port.h"
#include "loader/transfer_events.h"

namespace vk::loader {

struct SessionConfig {
    int image = 0;                                  // typeScope
    std::filesystem::path imagePath;                // the extracted image
    std::int64_t imageSize = 0;                     // its size from the container
    PortOpener opener;                              // linkOpener() when empty
    std::chrono::milliseconds portTimeout{1000};    // time-out while sending
    std::chrono::milliseconds eraseTimeout{100000}; // Intel-hex: while the instrument erases
    std::chrono::milliseconds programTimeout{3000}; // Intel-hex: while it programs
    std::chrono::milliseconds drainWait{2000};      // before the port is released
    std::chrono::milliseconds answerLimit{100000};  // .elf: longest silence while waiting for the phases
};

// The result of opening one port (ErrCOM).
struct PortOpenResult {
    PortCandidate candidate;
    bool opened = false;
    std::string error;
};

enum class ConfirmResult {
    Sending,             // the sender runs
    NoPort,              // no banner on any port: pop-up ErreurCOM; every port is closed, the session is over
    NoBanner,            // pop-up ErreurBoot, then stop()
    HandshakeIncomplete, // .elf image before its handshake completed: pop-up ErreurBoot, then stop()
    ImageUnreadable,     // pop-up MauvaisFichierDV, then stop()
    Refused,             // the boot loader answered ERROR before OK: pop-up ErreurBoot; the session is over
};
// The message for a result other than Sending.
std::optional<TextId> confirmMessage(ConfirmResult result);

struct SessionSnapshot {
    bool portInUse = false;
    std::string portName;
    bool sending = false;
    bool finished = false;
    FlashState state = FlashState::Sending;
    std::uint64_t bytesSent = 0;
    std::uint64_t imageSize = 0;
    int percent = 0;
    std::optional<Outcome> outcome;
};

class BootSession {
public:
    BootSession(SessionConfig config, EventSink sink);
    ~BootSession();
    BootSession(const BootSession&) = delete;
    BootSession& operator=(const BootSession&) = delete;

    // Opens every candidate at the image's link speed and starts listening. Call once.
    std::vector<PortOpenResult> openPorts(const std::vector<PortCandidate>& candidates);

    // The user confirmed the instructions: keeps the banner's port, closes the others and starts
    // the sender when everything the image needs is there. An ERROR seen on the kept port before
    // this call has already ended the session (Finished with Outcome::Refused): OK is refused.
    ConfirmResult confirm();

    // Stops the sender (waiting for it) and releases the port. Also ends a session that never sent.
    void stop();

    // A port is kept (the window may not close).
    bool portInUse() const;
    SessionSnapshot snapshot() const;

private:
    struct Slot {
        PortCandidate candidate;
        std::unique_ptr<SerialPort> port;
        TextCollector collector;
    };

    // What the reader, the sender and the window share (the original flags), guarded by
    // stateMutex_. Lock order: portsMutex_ before stateMutex_; no port I/O and no event is
    // published while stateMutex_ is held.
    struct SharedState {
        int portCom = -1;           // kept slot, -1 when none
        std::string portName;       // its name
        bool chargeScope = false;   // a suitable banner came on portCom
        bool envoiActif = false;    // the sender may go on
        bool sending = false;       // confirmed; the reader no longer writes or moves the port
        int sendSlot = -1;          // the slot the sender writes to
        bool stopRequested = false; // Stop, or the session is going away
        bool shuttingDown = false;  // the destructor runs: no waiting for late answers
        bool errorSeen = false;     // "ERROR" after the confirmation
        bool refused = false;       // "ERROR" on the kept port before the confirmation
        FlashState razFlash = FlashState::Sending;
        std::uint64_t counter = 0; // bytes of the image sent
        int percent = 0;           // the last percentage shown
        std::int64_t lastAnswerMs = 0;
        std::shared_ptr<const std::vector<std::uint8_t>> ptELF; // the .elf image once handshaken
        int handshakeSlot = -1;                                 // the port whose handshake completed
        bool released = false;
        bool transferErrorShown = false;
        bool finished = false;
        std::optional<Outcome> outcome;
    };

    void readerLoop(std::stop_token stop);
    void handleText(int slot, const std::string& text, std::vector<LoaderEvent>& events);
    void answerStartOk(int slot);
    void senderMain();
    void sendHex(SerialPort& port);
    void sendElf(SerialPort& port, const std::vector<std::uint8_t>& image);
    void waitForPhases();
    bool keepSending() const;
    std::optional<LoaderEvent> changeState(FlashState state); // stateMutex_ held
    void setState(FlashState state);                          // changeState, then publish
    void countSent(std::uint64_t bytes);
    void release(bool drain, Outcome outcome);
    void showTransferError();
    void publish(const LoaderEvent& event);
    void publish(const std::vector<LoaderEvent>& events);
    std::int64_t nowMs() const;

    SessionConfig config_;
    EventSink sink_;
    std::mutex sinkMutex_;

    mutable std::mutex portsMutex_;
    std::vector<Slot> slots_; // never resized after openPorts: slot indexes stay valid

    mutable std::mutex stateMutex_;
    SharedState state_;

    std::jthread reader_;
    std::jthread sender_;
};

} // namespace vk::loader
