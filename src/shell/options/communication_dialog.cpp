/*
 * Runs the communication dialog, from loading its panel to opening the instrument. Communication
 * receives the control events: a change of interface refills the help and address fields, and a
 * connect button reads them, builds a resource string, stores it in the instrument globals and
 * calls OpenDev. The dialog closes once OpenDev returns 0, and only then may the Control panel
 * follow. optionsState() holds the panel handle, which prevents a second dialog, and ErrConfig,
 * which reports how the Control panel's opening went.
 */
#include "shell/options/communication_dialog.h"

#include "instrument/instrument_globals.h"
#include "instrument/instrument_session.h"
#include "platform/link/socket_session.h"
#include "platform/message_numbers.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/errors/popup_erreur.h"
#include "shell/options/control_command.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/options/options_texts.h"
#include "shell/options/resource_string.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"

#include <cstdio>
#include <fmt/format.h>

namespace vk::shell::options {

namespace {

using namespace vk::instrument;

constexpr ui::Colour kInterfaceRingColour = 0xFF9900;

// Ranges of the address fields.
constexpr int kGpibMax = 30;
constexpr int kSerialMax = 999;
constexpr int kByteMax = 255;

// The first field serves the single-number interfaces too, so it is shown in both cases; ip
// decides only about the other three.
void showAddressFields(int panel, bool ip) {
    ui::setVisible(panel, kComAddress, true);
    for (int c = kComAddress + 1; c <= kComAddressLast; ++c)
        ui::setVisible(panel, c, ip);
}

// Without a stored number the field keeps the value it already has.
void setIfRead(int panel, int control, const std::optional<int>& n) {
    if (n) ui::setValue(panel, control, *n);
}

// The ring's handling: help text, address label and fields for interface i.
void showInterface(int panel, int i) {
    // The index selects a help text and a stored resource string below, so a value outside the
    // interface list must stop here.
    if (i < kInterfaceGpib || i > kInterfaceUsb) return;
    const int langue = currentLanguage();
    const auto& stored = instrumentGlobals().ressource;
    ui::setValue(panel, kComHelp,
                 std::string(texts::interfaceHelp.item(static_cast<std::size_t>(i), langue)));
    ui::setLabel(panel, kComAddress, std::string(texts::address.in(langue)));
    // Starts from the single-field layout, which hides the extra fields left from Ethernet. The
    // Ethernet case shows them again and the default case hides the first one as well.
    showAddressFields(panel, false);
    switch (i) {
    case kInterfaceGpib:
        ui::setRange(panel, kComAddress, 0, kGpibMax);
        setIfRead(panel, kComAddress, storedAddress(i, stored[kInterfaceGpib]));
        break;
    case kInterfaceRs232:
        ui::setRange(panel, kComAddress, 0, kSerialMax);
        setIfRead(panel, kComAddress, storedAddress(i, stored[kInterfaceRs232]));
        // Replaces the general address label set above, since the number here is that of a serial
        // port.
        ui::setLabel(panel, kComAddress, "COM");
        break;
    case kInterfaceEthernet: {
        // Replaces the plain help text set above with the one that also lists the PC's own
        // addresses.
        ui::setValue(panel, kComHelp, ethernetHelpText(langue, pcAddresses()));
        const auto fields = storedIpFields(stored[kInterfaceEthernet]);
        for (int k = 0; k < 4; ++k) {
            // The range is set before the value: coming from GPIB the first field still has the
            // range 0 to 30, and a stored byte of 192 would lie outside it.
            ui::setRange(panel, kComAddress + k, 0, kByteMax);
            setIfRead(panel, kComAddress + k, fields[static_cast<std::size_t>(k)]);
        }
        showAddressFields(panel, true);
        break;
    }
    default:
        ui::setVisible(panel, kComAddress, false);
        break;
    }
}

// Discards the controls too, so their values must be read before this call. Handle 0 lets
// CmdOptionsCommunication open the dialog again.
void closeDialog(int panel) {
    ui::removePopup(panel);
    ui::discardPanel(panel);
    optionsState().communicationPanel = 0;
}

// The resource string the fields name; for Ethernet only once the instrument's port accepts a
// connection (otherwise message 32 and nothing).
std::optional<std::string> chosenResource(int panel, int interfaceIndex) {
    // The same field holds the whole address for the single-number interfaces and the first of the
    // four bytes for Ethernet.
    const int n = ui::intValue(panel, kComAddress);
    if (interfaceIndex != kInterfaceEthernet) return plainResourceString(interfaceIndex, n);
    const std::string host =
        dottedAddress({n, ui::intValue(panel, kComAddress + 1), ui::intValue(panel, kComAddress + 2),
                       ui::intValue(panel, kComAddress + 3)});
    const std::uint16_t port = optionsState().instrumentPort;
    if (!link::tcpReachable(host, port, kEthernetCheckMs)) {
        PopupErreur(msg::AddressNotResponding);
        return std::nullopt;
    }
    return ethernetResourceString(host, port);
}

void connect(int panel, bool andControl) {
    auto& g = instrumentGlobals();
    // Comes before the address check, so when that check fails the earlier session has already
    // been closed, while the stored interface and resource string are still the old ones.
    if (g.session || g.ouverture) dvKT5833_close(g.session);
    const int interfaceIndex = ui::intValue(panel, kComInterface);
    // The settings change only once the new resource string is known to be usable.
    const auto resource = chosenResource(panel, interfaceIndex);
    if (!resource) return;
    g.IdRessource = interfaceIndex;
    g.ressource[static_cast<std::size_t>(interfaceIndex)] = *resource;
    // OpenDev is given no argument, so the choice is put in the globals first. When it fails, the
    // new settings stay stored and the dialog stays open for another try.
    if (OpenDev() != 0) return;
    closeDialog(panel);
    auto& os = optionsState();
    if (andControl) {
        // Only this opening's outcome counts: an error left by an earlier one is not carried over.
        os.ErrConfig = 0;
        CmdOptionsControl();
        const auto& press = optionsHooks().pressLiveViewButton;
        // CmdOptionsControl returns nothing, so its outcome is read from the shared state.
        // ErrConfig is 1 when the panel could not be loaded, and ModeScopeActif is 0 when the user
        // declined the switch to scope mode; either one keeps the button from being pressed.
        if (os.ErrConfig == 0 && g.SetUp.FamilyCode == kFamilyCurrent && os.ModeScopeActif == 1 && press)
            press();
    }
    os.ErrConfig = 0;
}

// A full stop in an address field moves on to the next field (after the last: Connect).
int nextField(int control) {
    return control < kComAddressLast ? control + 1 : kComConnect;
}

} // namespace

std::string ethernetHelpText(int langue, const std::vector<std::string>& addresses) {
    std::string text = fmt::format("{}\n\n{}", texts::interfaceHelp.item(kInterfaceEthernet, langue),
                                   texts::pcAddress.in(langue));
    if (addresses.empty()) return fmt::format("{} {}\n", text, texts::noAddress.in(langue));
    // The first address follows the "PC address" label on its line; later ones start a line of
    // their own after one space.
    for (const auto& a : addresses)
        text = fmt::format("{} {}\n", text, a);
    return text;
}

// Must run before the interface ring is handled: it sets the general address label, which would
// otherwise overwrite "COM" for RS232.
void TraducCom(int panel) {
    ui::setPanelTitle(panel, std::string(shell::texts::communicationTitle.shown()));
    ui::setLabel(panel, kComClose, std::string(shell::texts::quit.shown()));
    ui::setLabel(panel, kComConnectControl, std::string(shell::texts::statusBarControl.shown()));
    ui::setLabel(panel, kComAddress, std::string(texts::address.shown()));
    ui::setLabel(panel, kComInterface, std::string(texts::communicationType.shown()));
}

void CmdOptionsCommunication() {
    auto& os = optionsState();
    // A nonzero handle alone is not enough: if its panel no longer exists, the dialog is loaded
    // anew.
    if (os.communicationPanel != 0 && ui::isPanel(os.communicationPanel)) return;
    const auto& mainPanel = optionsHooks().mainPanel;
    const int panel =
        ui::loadPanel(mainPanel ? mainPanel() : 0, optionsResourceFile(), panel_number::CommunicationPanel);
    // A result of 0 or less is a status code, not a handle, and is turned into text for the
    // message.
    if (panel <= 0) {
        os.communicationPanel = 0;
        std::fprintf(stderr, "vkdoran: the communication dialog cannot be loaded (%s)\n",
                     ui::statusText(panel));
        return;
    }
    os.communicationPanel = panel;
    TraducCom(panel);
    ui::setBackgroundColour(panel, kComInterface, kInterfaceRingColour);
    ui::setValue(panel, kComInterface, instrumentGlobals().IdRessource);
    // Handles the stored interface as if the user had just chosen it, so that the help, ranges and
    // fields match it before the pop-up appears.
    Communication(panel, kComInterface, ui::Event::Commit, 0, 0);
    ui::installPopup(panel);
}

int Communication(int panel, int control, ui::Event event, int data1, int /*data2*/) {
    if (event == ui::Event::KeyPress) {
        // data1 is read as a key code only here, inside the KeyPress branch; the commit handling
        // below does not use it.
        if (control >= kComAddress && control <= kComAddressLast && ui::key::code(data1) == '.') {
            ui::setActiveControl(panel, nextField(control));
            return 1;
        }
        return 0;
    }
    if (event != ui::Event::Commit) return 0;
    switch (control) {
    case kComConnect:
    case kComConnectControl:
        connect(panel, control == kComConnectControl);
        break;
    case kComClose:
        closeDialog(panel);
        break;
    case kComInterface:
        showInterface(panel, ui::intValue(panel, kComInterface));
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vk::shell::options
