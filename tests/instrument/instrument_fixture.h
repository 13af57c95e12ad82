#pragma once
// Common set-up of the instrument tests: fresh globals, a fake clock, recording hooks and a fake
// resource manager.
#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "platform/clock/clock.h"
#include "platform/link/fake_session.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vk::testing {

class InstrumentTest : public ::testing::Test {
protected:
    InstrumentTest() : clock_(fakeClock_) {
        instrument::resetInstrumentGlobals();
        hooks_ = std::make_unique<instrument::ScopedInstrumentHooks>(recordingHooks());
    }
    ~InstrumentTest() override {
        hooks_.reset();
        instrument::resetInstrumentGlobals();
    }

    instrument::InstrumentHooks recordingHooks() {
        instrument::InstrumentHooks h;
        h.popupErreur = [this](int n) { calls_.push_back("PopupErreur " + std::to_string(n)); };
        h.gestionOptions = [this](int item) { calls_.push_back("GestionOptions " + std::to_string(item)); };
        h.afficheCom = [this](int on) { calls_.push_back("AfficheCom " + std::to_string(on)); };
        h.closeControlPanel = [this] { calls_.push_back("closeControlPanel"); };
        h.stopFtpServer = [this] { calls_.push_back("stopFtpServer"); };
        h.confirmClockSync = [this] {
            calls_.push_back("confirmClockSync");
            return answerYes_;
        };
        h.flash = [this](std::unique_ptr<link::Session>& session) {
            calls_.push_back("Flash");
            if (flashResult_ < 0) session.reset();
            return flashResult_;
        };
        h.traceColour4 = [] { return std::uint32_t{0x000099}; };
        h.storePersistencePalette = [this](const instrument::PersistencePalette& p) { palette_ = p; };
        h.openDefaultRM = [this](std::shared_ptr<link::ResourceManager>& rm) {
            rm = rm_;
            return link::kSuccess;
        };
        return h;
    }

    // A session on a fake device put in place as the open, identified session.
    std::shared_ptr<link::FakeDevice> connectFake(link::InterfaceType type = link::InterfaceType::Tcpip) {
        auto device = std::make_shared<link::FakeDevice>(type);
        auto& g = instrument::instrumentGlobals();
        g.session = link::makeFakeSession(device);
        g.ouverture = 1;
        return device;
    }

    bool called(const std::string& call) const {
        return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
    }

    clock::FakeClock fakeClock_;
    clock::ScopedClock clock_;
    std::shared_ptr<link::FakeResourceManager> rm_ = std::make_shared<link::FakeResourceManager>();
    std::unique_ptr<instrument::ScopedInstrumentHooks> hooks_;
    std::vector<std::string> calls_;
    bool answerYes_ = false;
    int flashResult_ = 0;
    std::optional<instrument::PersistencePalette> palette_;
};

} // namespace vk::testing
