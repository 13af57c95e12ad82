/*
 * Small helpers that look up the shared shell and instrument state afresh on each call, so the
 * dialogs keep no copies of it.
 */
#include "control/older/older_common.h"

#include "instrument/instrument_globals.h"
#include "platform/ui/panels.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

namespace vk::control::older {

std::filesystem::path resourceFile() {
    return shell::shellState().directory / shell::kResourceFileName;
}

int loadDialogPanel(int number) {
    return ui::loadPanel(shell::panelHandle(shell::panel_number::MainPanel), resourceFile(), number);
}

// The pointer is borrowed from the instrument globals and must not be deleted; a session that
// exists but is closed also gives null.
link::Session* openSession() {
    auto& session = instrument::instrumentGlobals().session;
    return session && session->isOpen() ? session.get() : nullptr;
}

std::unique_ptr<instrument::InstrumentDriver> connectedDriver() {
    return instrument::makeInstrumentDriver(instrument::instrumentGlobals().SetUp.FamilyCode);
}

void closeDialog(int panel) {
    ui::removePopup(panel);
    ui::discardPanel(panel);
}

} // namespace vk::control::older
