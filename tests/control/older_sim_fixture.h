/*
 * Connects the program's global session to a simulator through a pair of linked terminals, for
 * tests derived from the fixture. A test calls start with its simulator options: the pair is made,
 * port 963 is mapped to the program's end, the simulator is launched on the other end, and the
 * session is opened last. A failed assertion or a skip inside start returns from start alone, so
 * the calling test has to look at the outcome itself before going on.
 */
#pragma once
// The older families' dialogs against the family simulators (tests/sim/older_families.py) over a
// socat pty pair, with the current folder moved to a private one for the test.
#include "instrument/instrument_globals.h"
#include "older_fixture.h"
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "platform/paths/paths.h"
#include "sim/instrument_harness.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vk::testing {

class OlderSimDialogTest : public OlderDialogTest {
protected:
    static constexpr int kPort = 963;
    static constexpr int kPoints = 500;

    OlderSimDialogTest() : previousFolder_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
        paths::removeWorkFolder();
    }
    ~OlderSimDialogTest() override {
        // The session closes while the simulator, port override and pair still exist, since
        // members are destroyed only after this body. The old folder is restored before folder_ is
        // destroyed.
        instrument::instrumentGlobals().session.reset();
        paths::removeWorkFolder();
        std::filesystem::current_path(previousFolder_);
    }

    void start(std::vector<std::string> options) {
        if (!SocatPair::available()) GTEST_SKIP() << "socat is not installed";
        pair_ = std::make_unique<SocatPair>();
        ASSERT_TRUE(pair_->ok());
        port_ = std::make_unique<link::ScopedSerialPortOverride>(kPort, pair_->programEnd());
        options.insert(options.begin(), {"--serial", pair_->peerEnd(), "--peer", pair_->programEnd(),
                                         "--baud", "9600", "--points", std::to_string(kPoints)});
        sim_ = std::make_unique<InstrumentSim>(options);
        ASSERT_TRUE(sim_->ready()) << sim_->errors();
        auto& g = instrument::instrumentGlobals();
        ASSERT_EQ(link::openResource("ASRL" + std::to_string(kPort), g.session), link::kSuccess);
        g.ouverture = 1;
    }

    // The names of the files left in the private work folder.
    static std::vector<std::string> workFiles() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(paths::workFolder()))
            names.push_back(e.path().filename().string());
        return names;
    }

    TempFolder folder_;
    std::filesystem::path previousFolder_;
    std::unique_ptr<SocatPair> pair_;
    std::unique_ptr<link::ScopedSerialPortOverride> port_;
    std::unique_ptr<InstrumentSim> sim_;
};

} // namespace vk::testing
