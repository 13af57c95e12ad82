// The communication dialog, offscreen: the interface ring, the address fields, the Ethernet check
// and connecting to the instrument simulator over loopback TCP.
#include "instrument/instrument_session.h"
#include "options_fixture.h"
#include "shell/options/communication_dialog.h"
#include "sim/instrument_harness.h"
#include "support/loopback.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace vk::shell::options;
using namespace vk::instrument;
namespace ui = vk::ui;
using Lines = std::vector<std::string>;

namespace {

class CommunicationDialogTest : public vk::testing::OptionsTest {
protected:
    CommunicationDialogTest() {
        // The status bar's view of each connection: the interface and its resource string.
        InstrumentHooks h = recordingHooks();
        h.afficheCom = [this](int on) {
            const auto& g = instrumentGlobals();
            calls_.push_back(fmt::format("AfficheCom {} {} {}", on, g.IdRessource,
                                         g.ressource[static_cast<std::size_t>(g.IdRessource)]));
        };
        setInstrumentHooks(h);
        auto& g = instrumentGlobals();
        g.IdRessource = kInterfaceRs232;
        g.ressource = {"GPIB::4", "ASRL3", "TCPIP0::10.1.2.3::23::SOCKET", "USB"};
    }

    int open() {
        GestionOptions(0, 29, 0);
        const int panel = dialog();
        EXPECT_GT(panel, 0);
        return panel;
    }
    static void choose(int panel, int interfaceIndex, std::vector<int> fields) {
        ui::setValue(panel, kComInterface, interfaceIndex);
        ui::raiseControlEvent(panel, kComInterface, ui::Event::Commit);
        for (std::size_t k = 0; k < fields.size(); ++k)
            ui::setValue(panel, kComAddress + static_cast<int>(k), fields[k]);
    }
    static void press(int panel, int button) { ui::raiseControlEvent(panel, button, ui::Event::Commit); }
    static std::vector<bool> fieldsShown(int panel) {
        std::vector<bool> shown;
        for (int c = kComAddress; c <= kComAddressLast; ++c)
            shown.push_back(ui::isVisible(panel, c));
        return shown;
    }

    std::unique_ptr<vk::testing::InstrumentSim> startSim(const std::string& mode = "SCOP") {
        auto sim = std::make_unique<vk::testing::InstrumentSim>(
            Lines{"--tcp", "--idn", "DRL2672,V1.12,SIM", "--mode", mode});
        EXPECT_TRUE(sim->ready()) << sim->errors();
        rm_->setPassThrough(true);
        optionsState().instrumentPort = static_cast<std::uint16_t>(sim->port());
        return sim;
    }
    std::string simResource(const vk::testing::InstrumentSim& sim) const {
        return "TCPIP0::127.0.0.1::" + std::to_string(sim.port()) + "::SOCKET";
    }
};

} // namespace

TEST_F(CommunicationDialogTest, OpensOnceAsAPopUpShowingTheStoredInterface) {
    vk::shell::languageState().langue = vk::shell::kGerman;
    const int panel = open();
    EXPECT_EQ(ui::topPopupPanel(), panel);
    EXPECT_EQ(ui::panelTitle(panel), "Kommunikation");
    EXPECT_EQ(ui::label(panel, kComClose), "Beenden");
    EXPECT_EQ(ui::label(panel, kComInterface), "Kommunikationsart");
    EXPECT_EQ(ui::intValue(panel, kComInterface), kInterfaceRs232);
    EXPECT_EQ(ui::label(panel, kComAddress), "COM");
    EXPECT_EQ(ui::intValue(panel, kComAddress), 3);
    EXPECT_EQ(fieldsShown(panel), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(ui::stringValue(panel, kComHelp).rfind("Am Oszilloskop:\n", 0), 0u);
    // A second request while the dialog is open does nothing.
    GestionOptions(0, 29, 0);
    EXPECT_EQ(dialog(), panel);
    EXPECT_EQ(ui::topPopupPanel(), panel);
    // Close.
    press(panel, kComClose);
    EXPECT_EQ(dialog(), 0);
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_EQ(ui::topPopupPanel(), 0);
}

TEST_F(CommunicationDialogTest, RingShowsEachInterfacesFieldsAndHelp) {
    const int panel = open();
    choose(panel, kInterfaceGpib, {});
    EXPECT_EQ(ui::label(panel, kComAddress), "Address");
    EXPECT_EQ(ui::intValue(panel, kComAddress), 4);
    EXPECT_EQ(ui::stringValue(panel, kComHelp), "Enter GPIB adress of oscilloscope.");
    EXPECT_EQ(fieldsShown(panel), (std::vector<bool>{true, false, false, false}));

    choose(panel, kInterfaceEthernet, {});
    EXPECT_EQ(ui::label(panel, kComAddress), "Address");
    EXPECT_EQ(fieldsShown(panel), (std::vector<bool>{true, true, true, true}));
    std::vector<int> ip;
    for (int c = kComAddress; c <= kComAddressLast; ++c)
        ip.push_back(ui::intValue(panel, c));
    EXPECT_EQ(ip, (std::vector<int>{10, 1, 2, 3}));
    EXPECT_EQ(ui::stringValue(panel, kComHelp),
              "Enter oscilloscope IP address.\n\nPC address :  192.168.0.5\n");

    choose(panel, kInterfaceUsb, {});
    EXPECT_EQ(fieldsShown(panel), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(ui::stringValue(panel, kComHelp),
              "The USB driver must be installed.\nIt is in the sub-folder \"Driver USB\" of the program.");
}

TEST_F(CommunicationDialogTest, FullStopMovesToTheNextAddressField) {
    const int panel = open();
    choose(panel, kInterfaceEthernet, {});
    ui::setActivePanel(panel);
    ui::processEvents();
    for (int c = kComAddress; c <= kComAddressLast; ++c) {
        EXPECT_EQ(ui::raiseControlEvent(panel, c, ui::Event::KeyPress, '.'), 1) << c;
        EXPECT_EQ(ui::activeControl(panel), c < kComAddressLast ? c + 1 : kComConnect) << c;
    }
    EXPECT_EQ(ui::raiseControlEvent(panel, kComAddress, ui::Event::KeyPress, '5'), 0);
}

TEST_F(CommunicationDialogTest, ConnectsToTheSimulatorOverEthernet) {
    auto sim = startSim();
    const int panel = open();
    choose(panel, kInterfaceEthernet, {127, 0, 0, 1});
    press(panel, kComConnect);
    auto& g = instrumentGlobals();
    ASSERT_EQ(g.ouverture, 1) << sim->errors();
    EXPECT_EQ(g.SetUp.FamilyCode, 'M');
    EXPECT_EQ(g.IdRessource, kInterfaceEthernet);
    EXPECT_EQ(g.ressource[kInterfaceEthernet], simResource(*sim));
    EXPECT_EQ(calls_.back(), "AfficheCom 1 2 " + simResource(*sim));
    // The dialog is gone; nothing else was opened.
    EXPECT_EQ(dialog(), 0);
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "loadControlPanel"), 0);

    // Connecting again closes the open session first.
    const int again = open();
    choose(again, kInterfaceEthernet, {127, 0, 0, 1});
    calls_.clear();
    press(again, kComConnect);
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "AfficheCom 0 2 " + simResource(*sim)), calls_.end());
    EXPECT_EQ(calls_.back(), "AfficheCom 1 2 " + simResource(*sim));
    EXPECT_EQ(g.ouverture, 1);
}

TEST_F(CommunicationDialogTest, UnansweredEthernetAddressKeepsTheOldSettings) {
    optionsState().instrumentPort = vk::testing::closedPort();
    const int panel = open();
    choose(panel, kInterfaceEthernet, {127, 0, 0, 1});
    press(panel, kComConnect);
    EXPECT_EQ(calls_, Lines{"Popup Error n° -132"});
    auto& g = instrumentGlobals();
    EXPECT_EQ(g.IdRessource, kInterfaceRs232);
    EXPECT_EQ(g.ressource[kInterfaceEthernet], "TCPIP0::10.1.2.3::23::SOCKET");
    EXPECT_TRUE(rm_->openAttempts().empty());
    EXPECT_EQ(dialog(), panel); // the dialog stays for another try
}

TEST_F(CommunicationDialogTest, OtherInterfacesStoreTheirResourceStringBeforeConnecting) {
    struct Case {
        int interfaceIndex;
        int address;
        std::string resource;
    };
    for (const Case& c : {Case{kInterfaceGpib, 7, "GPIB::7"}, Case{kInterfaceRs232, 12, "ASRL12"},
                          Case{kInterfaceUsb, 5, "USB"}}) {
        calls_.clear();
        const int panel = open();
        choose(panel, c.interfaceIndex, {c.address});
        press(panel, kComConnect);
        auto& g = instrumentGlobals();
        EXPECT_EQ(g.IdRessource, c.interfaceIndex);
        EXPECT_EQ(g.ressource[static_cast<std::size_t>(c.interfaceIndex)], c.resource);
        // Nothing answers: OpenDev reports it, and the dialog stays open (no second one).
        EXPECT_EQ(calls_.back(), "GestionOptions 29");
        EXPECT_EQ(dialog(), panel);
        press(panel, kComClose);
    }
}

TEST_F(CommunicationDialogTest, ConnectAndControlStartsTheLiveViewInScopeMode) {
    auto sim = startSim("SCOP");
    const int panel = open();
    choose(panel, kInterfaceEthernet, {127, 0, 0, 1});
    optionsState().ErrConfig = 1; // left over from an earlier opening
    press(panel, kComConnectControl);
    ASSERT_EQ(instrumentGlobals().ouverture, 1) << sim->errors();
    EXPECT_EQ(Lines(calls_.end() - 3, calls_.end()),
              (Lines{"loadControlPanel", "show", "pressLiveViewButton"}));
    EXPECT_EQ(optionsState().ModeScopeActif, 1);
    EXPECT_EQ(optionsState().ErrConfig, 0);
    EXPECT_EQ(dialog(), 0);
    const Lines heard = sim->heardAtLeast(1);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "0 DEV:MOD?"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "0 CALC:TRAN:FREQ?"), heard.end());
}

TEST_F(CommunicationDialogTest, ConnectAndControlStopsWhenTheUserKeepsTheOtherMode) {
    auto sim = startSim("LOG");
    prompter_.no();
    const int panel = open();
    choose(panel, kInterfaceEthernet, {127, 0, 0, 1});
    press(panel, kComConnectControl);
    ASSERT_EQ(instrumentGlobals().ouverture, 1) << sim->errors();
    EXPECT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(optionsState().ModeScopeActif, 0);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "loadControlPanel"), 0);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "pressLiveViewButton"), 0);
    EXPECT_EQ(dialog(), 0); // connected: the dialog closed all the same
}

TEST_F(CommunicationDialogTest, ConnectAndControlWithUnreadableSettingsStartsNoLiveView) {
    auto sim = startSim("SCOP");
    loadResult_ = -1;
    const int panel = open();
    choose(panel, kInterfaceEthernet, {127, 0, 0, 1});
    press(panel, kComConnectControl);
    ASSERT_EQ(instrumentGlobals().ouverture, 1) << sim->errors();
    EXPECT_EQ(calls_.back(), "loadControlPanel");
    EXPECT_EQ(optionsState().ErrConfig, 0); // cleared once the dialog's step is done
}
