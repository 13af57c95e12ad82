#pragma once
// A boot-loader simulator (tests/sim/bootloader_sim.py) on one side of a socat pty pair; the
// loader opens the other side. Both processes end with the rig.
#include <QProcess>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "loader/serial_port.h"
#include "loader_fixtures.h"

namespace vk::loader::test {

class SimRig {
public:
    // simArgs: the simulator's options after --device and --log.
    explicit SimRig(const std::vector<std::string>& simArgs);
    ~SimRig();
    SimRig(const SimRig&) = delete;
    SimRig& operator=(const SimRig&) = delete;

    bool ready() const { return ready_; }
    // The loader's side of the pair.
    PortCandidate loaderPort() const { return {"simA", (dir_ / "loader").string()}; }
    std::string loaderDevice() const; // the pts device the link points to

    void command(const std::string& line);
    // Waits for a line of the simulator's output that starts with prefix; returns it ("" on time-out).
    std::string waitLine(const std::string& prefix,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Ends the simulator; its summary line and every byte it received.
    std::string quit();
    std::string received() const { return readFile(dir_ / "received.bin"); }

private:
    TempDir dir_;
    std::unique_ptr<QProcess> socat_;
    std::unique_ptr<QProcess> sim_;
    std::string output_;
    struct Line {
        std::string text;
        bool taken;
    };
    std::vector<Line> lines_;
    bool ready_ = false;
};

// Wraps the link opener and records the size of every write.
struct WriteLog {
    std::mutex mutex;
    std::vector<std::size_t> sizes;
    std::vector<std::size_t> copy() {
        std::lock_guard lock(mutex);
        return sizes;
    }
};
PortOpener recordingOpener(std::shared_ptr<WriteLog> log);

// True while this process holds the device open.
bool processHolds(const std::string& device);

} // namespace vk::loader::test
