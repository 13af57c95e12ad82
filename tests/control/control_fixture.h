#pragma once
// Common set-up of the Control panel tests: fresh program state, the resource file of the source
// tree, the program's error pop-up recorded (and closing the session as the program does), the
// session's close closing the panel, and an instrument of a given family on a fake device.
#include "control/live_view_link.h"
#include "control/panel/control_panel.h"
#include "control/panel/control_panel_ids.h"
#include "instrument/instrument_fixture.h"
#include "instrument/instrument_session.h"
#include "instrument/kt7833/register_frame.h"
#include "instrument/model_band.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/state/program_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vk::testing {

// A record as the instrument sends it: a definite-length block with four length digits.
inline std::string blockReply(const std::string& record) {
    std::string digits = std::to_string(record.size());
    digits.insert(0, 4 - std::min<std::size_t>(4, digits.size()), '0');
    return "#4" + digits + record + "\n\r";
}

// A settings record of the full layout (1640 bytes, big-endian fields) for the read-back.
struct FullRecord {
    std::string bytes = std::string(1640, '\0');
    void u16(std::size_t at, unsigned v) {
        bytes[at] = static_cast<char>((v >> 8) & 0xFF);
        bytes[at + 1] = static_cast<char>(v & 0xFF);
    }
    void u32(std::size_t at, unsigned long v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
    // A plain record: every channel on, volts index 3, timebase index 18, running, auto trigger.
    static FullRecord plain() {
        FullRecord r;
        for (int k = 0; k < 4; ++k) {
            r.u32(40 + 8 * static_cast<std::size_t>(k), 1);
            r.u16(220 + 2 * static_cast<std::size_t>(k), 3);
            r.u16(1300 + 2 * static_cast<std::size_t>(k), static_cast<unsigned>(k + 1));
        }
        r.u16(10, 18);
        return r;
    }
    // The instrument's reply to "\rSYST:SET?\r".
    std::string reply() const { return blockReply(bytes); }
};

class ControlTest : public InstrumentTest {
protected:
    ControlTest() {
        freshProgram();
        instrument::InstrumentHooks h = recordingHooks();
        h.closeControlPanel = [this] {
            calls_.push_back("closeControlPanel");
            if (const int panel = control::controlPanel()) ui::raisePanelEvent(panel, ui::Event::Close);
        };
        hooks_.reset();
        hooks_ = std::make_unique<instrument::ScopedInstrumentHooks>(std::move(h));
    }
    ~ControlTest() override {
        ui::discardAllPanels();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::resetProgramState();
    }

    // Every panel gone and the program's state as at start, the error pop-up recorded.
    void freshProgram() {
        ui::discardAllPanels();
        shell::resetProgramState();
        calls_.clear();
        shell::options::optionsState().resourceFile =
            std::string(VKDORAN_SOURCE_DIR) + "/resources/vkdoran.uir";
        auto& popup = shell::errorPopupState().hooks;
        popup.closeSession = [] { instrument::dvKT5833_close(instrument::instrumentGlobals().session); };
        popup.showMessage = [this](const std::string& title, const std::string&) {
            calls_.push_back("Popup " + title);
            return 0;
        };
    }

    // An identified instrument on a fake device: the current family answers every link check.
    std::shared_ptr<link::FakeDevice> connect(std::uint8_t family, std::int32_t modelNumber = 0,
                                              link::InterfaceType type = link::InterfaceType::Tcpip) {
        auto device = connectFake(type);
        auto& g = instrument::instrumentGlobals();
        auto& s = g.SetUp;
        s.FamilyCode = family;
        s.modelNumber = modelNumber;
        s.channelMask = modelNumber % 10 == 4 ? 15 : 3;
        s.positionUnitsPerDivision = 22;
        s.recordLength = 2500;
        s.firmwareVersion = 3.0;
        if (family == instrument::kFamilyCurrent) {
            g.tables = instrument::currentFamilyTables(instrument::TimeBasePatch::None);
            device->answer("\r*IDN?\r", "KORVAL,DRL9676,0,3.00\r");
        }
        return device;
    }

    // Every family's read-back answered: the current family's plain record; a KT5833 instrument at
    // CH1 1 V, CH2 5 mV, 1 ms, source CH2, auto, running; a KT7833 one with every register at 0.
    static void answerReadBack(link::FakeDevice& d) {
        d.answer("\rSYST:SET?\r", FullRecord::plain().reply());
        for (const auto& [q, a] :
             std::vector<std::pair<std::string, std::string>>{{"INP1:RANG?\n", "1.000E+00\n"},
                                                              {"INP1:COUP?\n", "DC\n"},
                                                              {"INP2:RANG?\n", "5.000E-03\n"},
                                                              {"INP2:COUP?\n", "AC\n"},
                                                              {"TIM:RANG?\n", "1.000E-03\n"},
                                                              {"TRIG:SOUR?\n", "CH2\n"},
                                                              {"ACQ:MODE?\n", "REFR\n"},
                                                              {"TIM:MODE?\n", "AUTO\n"},
                                                              {"TRIG:COUP?\n", "DC\n"},
                                                              {"TRIG:SLOP?\n", "+\n"},
                                                              {"INIT:CONT?\n", "1\n"}})
            d.answer(q, a);
        for (const int address : {5, 1, 15, 11, 21, 31, 33, 35, 37})
            d.answer(instrument::kt7833::readRequest(address),
                     std::string("\x06") + *instrument::kt7833::buildFrame({address, {0}}) + "\x05");
    }

    // Opens the panel through the Options hook (fills it and reads the settings back).
    int open() { return shell::options::optionsHooks().loadControlPanel(); }
    int panel() const { return control::controlPanel(); }

    // Sets a control and commits it as the user would.
    void commit(int control, int value) {
        ui::setValue(panel(), control, value);
        ui::raiseControlEvent(panel(), control, ui::Event::Commit);
    }
    void press(int control) { ui::raiseControlEvent(panel(), control, ui::Event::Commit); }

    // The writes from index `from` on.
    static std::vector<std::string> writesFrom(const link::FakeDevice& d, std::size_t from) {
        const auto all = d.writes();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

    // The ring's items as "label=value" in order.
    std::vector<std::string> items(int control) const {
        std::vector<std::string> out;
        for (int i = 0; i < ui::itemCount(panel(), control); ++i)
            out.push_back(ui::itemLabel(panel(), control, i) + "=" +
                          std::to_string(std::get<int>(ui::itemValue(panel(), control, i).value_or(-999))));
        return out;
    }
};

} // namespace vk::testing
