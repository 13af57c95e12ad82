/*
 * Holds the dialogs' wording and writes it onto a loaded panel. Each text keeps its strings in the
 * order French, English, German, Spanish, Italian, and the one to display is looked up when a
 * routine runs. Words shared with other dialogs come from the shell's texts.
 */
#include "control/older/older_texts.h"

#include "control/older/older_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/text/shell_texts.h"

#include <string>

namespace vk::control::older {

namespace texts {
using shell::LocalText;
const LocalText importTitle{{"Importer", "Import", "Importieren", "Importar", "Importa"}};
const LocalText exportTitle{{"Exporter", "Export", "Exportieren", "Exportar", "Esporta"}};
const LocalText fileName{{"Nom du fichier", "File Name", "Dateiname", "Nombre de archivo", "Nome del file"}};
const LocalText drives{{"Lecteurs", "Drives", "Laufwerke", "Unidades", "Unità"}};
const LocalText kindWaveform{{"Courbe", "Waveforn", "Kurve", "Curva", "Traccia"}};
const LocalText kindSetup{{"Configuration", "Setup", "Einstellung", "Configuración", "Configurazione"}};
const LocalText kindScreenCopy{
    {"Copie d'écran", "Screencopy", "Bildschirmkopie", "Copia de pantalla", "Copia dello schermo"}};
const LocalText frontPanel{
    {"Face avant", "Front panel", "Frontplatte", "Panel frontal", "Pannello frontale"}};
const LocalText memory{{"Mémoire", "Memory", "Speicher", "Memoria", "Memoria"}};
const LocalText pcCard{{"PC-Card :", "PC-Card :", "PC-Card :", "PC-Card :", "PC-Card :"}};
} // namespace texts

namespace {
std::string shown(const shell::LocalText& t) {
    return std::string(t.shown());
}

// Labels go to items by position, counting from 0, so they must be passed in the order of the
// control's own items.
void setItems(int panel, int control, std::initializer_list<const shell::LocalText*> labels) {
    int index = 0;
    for (const auto* label : labels)
        ui::setItemLabel(panel, control, index++, shown(*label));
}
} // namespace

void TraducImporter(int panel) {
    namespace im = import_older;
    ui::setPanelTitle(panel, shown(texts::importTitle));
    ui::setLabel(panel, im::Close, shown(shell::texts::quit));
    ui::setLabel(panel, im::TraceName, shown(shell::texts::waveform));
    // The order follows the Kind values: 0 traces, 1 setup, 2 screen copy. Swapping two labels
    // would rename the choices without changing what each one does.
    setItems(panel, im::Kind, {&texts::kindWaveform, &texts::kindSetup, &texts::kindScreenCopy});
}

void TraducExporter6333(int panel) {
    namespace e = export6333;
    ui::setPanelTitle(panel, shown(texts::exportTitle));
    ui::setLabel(panel, e::Close, shown(shell::texts::quit));
    ui::setLabel(panel, e::FileName, shown(texts::fileName));
    ui::setLabel(panel, e::Destination, shown(texts::drives));
    ui::setLabel(panel, e::Kind, shown(shell::texts::waveform));
    // The same rule holds for the destinations: front panel is 0, memory 1 and card 2.
    setItems(panel, e::Destination, {&texts::frontPanel, &texts::memory, &texts::pcCard});
}

} // namespace vk::control::older
