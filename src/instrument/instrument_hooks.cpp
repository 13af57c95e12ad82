#include "instrument/instrument_hooks.h"

#include "instrument/firmware_check.h"

namespace vk::instrument {

InstrumentHooks defaultInstrumentHooks() {
    InstrumentHooks h;
    h.popupErreur = [](int) {};
    h.gestionOptions = [](int) {};
    h.afficheCom = [](int) {};
    h.setWaitCursor = [](bool) {};
    h.flash = [](std::unique_ptr<link::Session>& session) { return Flash(session); };
    h.firmwareUpgrade = [](const FirmwareUpgrade&) {};
    h.confirmClockSync = [] { return false; };
    h.closeControlPanel = [] {};
    h.stopFtpServer = [] {};
    h.traceColour4 = [] { return std::uint32_t{0}; };
    h.storePersistencePalette = [](const PersistencePalette&) {};
    h.openDefaultRM = [](std::shared_ptr<link::ResourceManager>& rm) {
        rm = std::make_shared<link::ResourceManager>();
        return link::kSuccess;
    };
    h.confirmReplace = [] { return false; };
    h.chooseSaveFile = [](const std::string&) { return std::optional<std::filesystem::path>{}; };
    return h;
}

InstrumentHooks& instrumentHooks() {
    static InstrumentHooks hooks = defaultInstrumentHooks();
    return hooks;
}

InstrumentHooks withDefaultInstrumentHooks(InstrumentHooks hooks) {
    const InstrumentHooks d = defaultInstrumentHooks();
    auto fill = [](auto& member, const auto& fallback) {
        if (!member) member = fallback;
    };
    fill(hooks.popupErreur, d.popupErreur);
    fill(hooks.gestionOptions, d.gestionOptions);
    fill(hooks.afficheCom, d.afficheCom);
    fill(hooks.setWaitCursor, d.setWaitCursor);
    fill(hooks.flash, d.flash);
    fill(hooks.firmwareUpgrade, d.firmwareUpgrade);
    fill(hooks.confirmClockSync, d.confirmClockSync);
    fill(hooks.closeControlPanel, d.closeControlPanel);
    fill(hooks.stopFtpServer, d.stopFtpServer);
    fill(hooks.traceColour4, d.traceColour4);
    fill(hooks.storePersistencePalette, d.storePersistencePalette);
    fill(hooks.openDefaultRM, d.openDefaultRM);
    fill(hooks.confirmReplace, d.confirmReplace);
    fill(hooks.chooseSaveFile, d.chooseSaveFile);
    return hooks;
}

WaitCursorScope::WaitCursorScope() {
    instrumentHooks().setWaitCursor(true);
}
WaitCursorScope::~WaitCursorScope() {
    instrumentHooks().setWaitCursor(false);
}

} // namespace vk::instrument
