#include "shell/shell_hooks.h"

#include "instrument/drl9676/darvolin_archive.h"
#include "shell/options/options_hooks.h"

namespace vk::shell {

ShellHooks defaultShellHooks() {
    ShellHooks h;
    h.gestionEdition = [](int, int, void*, int) {};
    h.gestionAide = [](int, int, void*, int) {};
    h.darvolinFileTransfer = [](link::Session& session, const std::filesystem::path& file) {
        return instrument::DarvolinFileTransfer(session, file) == 0 ? 0 : -1;
    };
    h.cmdFileImport = [] { options::notYetAvailable("File import", "the memory exchange"); };
    h.cmdFileExport = [] { options::notYetAvailable("File export", "the memory exchange"); };
    h.fermetureExcel = [] {};
    h.resetControlState = [] {};
    h.resetAnalysisState = [] {};
    return h;
}

ShellHooks& shellHooks() {
    static ShellHooks hooks = defaultShellHooks();
    return hooks;
}

void GestionEdition(int menuBar, int item, void* callbackData, int panel) {
    if (const auto& f = shellHooks().gestionEdition) f(menuBar, item, callbackData, panel);
}

void GestionAide(int menuBar, int item, void* callbackData, int panel) {
    if (const auto& f = shellHooks().gestionAide) f(menuBar, item, callbackData, panel);
}

int DarvolinFileTransfer(link::Session& session, const std::filesystem::path& file) {
    const auto& f = shellHooks().darvolinFileTransfer;
    return f ? f(session, file) : -1;
}

void FermetureExcel() {
    if (const auto& f = shellHooks().fermetureExcel) f();
}

} // namespace vk::shell
