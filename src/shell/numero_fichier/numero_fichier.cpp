#include "shell/numero_fichier/numero_fichier.h"

#include "instrument/drl9676/instrument_names.h"
#include "instrument/drl9676/numbered_export.h"
#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/text/shell_texts.h"

namespace vk::shell {

namespace {
void closePopup(int panel) {
    ui::removePopup(panel);
    ui::discardPanel(panel);
}
} // namespace

int NumeroFichier(int panel, int control, ui::Event event, int, int) {
    using namespace trace_number_panel;
    if (control == Number && (event == ui::Event::ValueChanged || event == ui::Event::Commit)) {
        ui::setValue(panel, FileName, instrument::drl9676::numeroFichierName(ui::intValue(panel, Number)));
        return 0;
    }
    if (event != ui::Event::Commit) return 0;
    if (control == Cancel) {
        closePopup(panel);
    } else if (control == Ok) {
        auto& session = instrument::instrumentGlobals().session;
        const int result =
            session ? instrument::exportNumberedTrace(*session, ui::intValue(panel, Number)) : -1;
        if (result == 0)
            closePopup(panel);
        else if (result < 0)
            instrument::instrumentHooks().popupErreur(result);
    }
    return 0;
}

void registerNumeroFichierCallback() {
    ui::registerCallback("NumeroFichier", NumeroFichier);
}

} // namespace vk::shell
