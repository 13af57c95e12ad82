#include "shell/options/gestion_options.h"

#include "instrument/instrument_globals.h"
#include "platform/message_numbers.h"
#include "platform/ui/cursor.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "shell/errors/popup_erreur.h"
#include "shell/options/communication_dialog.h"
#include "shell/options/control_command.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/options/options_tab.h"
#include "shell/options/quoted_command.h"
#include "shell/text/language_state.h"

#include <cstdio>

namespace vk::shell::options {

namespace {

constexpr std::size_t kHostAddressMax = 50;

} // namespace

void GestionOptions(int /*menuBar*/, int item, int /*panel*/) {
    switch (item) {
    case kItemCommunication:
        CmdOptionsCommunication();
        break;
    case kItemExcel:
        CmdOptionsExcel();
        break;
    case kItemControl:
        CmdOptionsControl();
        break;
    case kItemFtpServer:
        CmdOptionsFtpServer();
        break;
    case kItemDateEuropean:
    case kItemDateAmerican:
        CmdOptionsDateFormat(item);
        break;
    default:
        if (item >= kItemFirstLanguage && item <= kItemLastLanguage) CmdOptionsLanguage(item);
        break;
    }
}

void CmdOptionsExcel() {
    // Not yet available: the Excel options panel comes with the Excel export.
    if (const auto& hook = optionsHooks().excelOptions) {
        hook();
        return;
    }
    notYetAvailable("The Excel options panel", "the Excel export");
}

void CmdOptionsFtpServer() {
    const auto& registerServer = optionsHooks().registerFtpServer;
    if (!registerServer) {
        // Not yet available: the server itself comes with the FTP server code.
        notYetAvailable("The FTP server", "the FTP server for Ethernet instruments");
        return;
    }
    auto& os = optionsState();
    const auto folder = ui::prompter().selectFolder("FTP", os.dirFTPServer);
    if (!folder) return;
    os.dirFTPServer = *folder;
    os.ftpServerFailure.clear();
    os.fTCPServer = registerServer(os.dirFTPServer);
    if (os.fTCPServer != 0) {
        if (os.ftpServerFailure.empty()) {
            PopupErreur(msg::FtpServerNotLaunched);
        } else {
            // Message 33 with the reason the system gave, so the user knows what to change.
            const int langue = currentLanguage();
            ui::NormalCursor normal;
            ui::prompter().message(errorTitle(msg::FtpServerNotLaunched, langue),
                                   errorText(msg::FtpServerNotLaunched, langue) + os.ftpServerFailure);
        }
        return;
    }
    const auto addresses = pcAddresses();
    const std::string host = addresses.empty() ? std::string() : addresses.front().substr(0, kHostAddressMax);
    const auto command = ftpServerAddressCommand(host, os.ftpLogin, os.ftpLogin);
    if (!command) {
        std::fprintf(stderr,
                     "vkdoran: the FTP log-in holds a character that cannot be sent to the instrument\n");
        return;
    }
    auto& g = instrument::instrumentGlobals();
    if (!g.session) return;
    instrument::DialCom::Guard busy;
    g.session->write(*command);
}

void CmdOptionsDateFormat(int item) {
    optionsState().FormatDate = item - kItemDateEuropean;
}

void CmdOptionsLanguage(int item) {
    ui::WaitCursor wait;
    languageState().langue = item - kItemFirstLanguage;
    // However the language was chosen, the Options tab shows the one in use.
    showLanguageChoice(languageState().langue);
    if (const auto& retitle = optionsHooks().changementLangue) retitle();
}

void registerOptionsCallbacks() {
    ui::registerMenuCallback("GestionOptions", GestionOptions);
    ui::registerCallback("GestionOptions2", GestionOptions2);
    ui::registerCallback("Communication", Communication);
}

} // namespace vk::shell::options
