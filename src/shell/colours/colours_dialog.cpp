#include "shell/colours/colours_dialog.h"

#include "files/files_state.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/display/readouts.h"
#include "shell/display_ui/display_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/shell_texts.h"

#include <cstdio>
#include <string>

namespace vk::shell {

namespace {

namespace ce = colour_entry;
using ui::Event;

void setReadoutColour(const GraphWindow& w, display::Readout r, int colour) {
    if (const int id = w.readoutText[static_cast<std::size_t>(r)]) ui::setTextColour(w.panel, id, colour);
}

void applyToWindow(int index, int entry, int c) {
    const GraphWindow& w = shellState().Info[static_cast<std::size_t>(index)];
    graph::GraphModel* g = ui::graphModel(w.panel, graph_window::Graph);
    const auto colour = static_cast<graph::Colour>(c);
    if (entry <= ce::Trace5) {
        const auto slot = static_cast<std::size_t>(entry);
        if (w.legendText[slot]) ui::setTextColour(w.panel, w.legendText[slot], c);
        const int plot = files::filesState().waveInfo.at(index, entry).descriptor.plotHandle;
        if (plot != 0) {
            ui::setTextColour(w.panel, graph_window::FirstMarker + entry, c);
            if (g) g->setPlotColour(plot, colour);
        }
    } else if (entry == ce::Background) {
        if (g) g->setBackgroundColour(colour);
    } else if (entry == ce::Cursor2 || entry == ce::Cursor3) {
        // The delta cursors exist when the graph has more than one cursor.
        const int cursor = entry == ce::Cursor2 ? 2 : 3;
        if (g && g->cursorCount() >= cursor) g->setCursorColour(cursor, colour);
        setReadoutColour(w, entry == ce::Cursor2 ? display::X1 : display::X2, c);
        setReadoutColour(w, entry == ce::Cursor2 ? display::Y1 : display::Y2, c);
    } else if (entry == ce::Grid) {
        if (g) g->setGridColour(colour);
    } else if (entry == ce::Cursor1) {
        if (g && g->cursorCount() >= 1) g->setCursorColour(1, colour);
        setReadoutColour(w, display::X, c);
        setReadoutColour(w, display::Y, c);
    }
}

void applyEntry(int entry) {
    const auto& s = shellState();
    const int c = s.colo[static_cast<std::size_t>(entry)];
    for (int i = 0; i < s.nb_panel; ++i)
        applyToWindow(i, entry, c);
    if (entry >= ce::Background && entry <= ce::Grid)
        if (const auto& live = display_ui::displayHooks().liveColour) live(entry, c);
}

void closeDialog(int panel) {
    ui::removePopup(panel);
    ui::discardPanel(panel);
    shellState().FenPrinc[panel_number::ColoursPanel] = 0;
}

int selectedEntry(int panel) {
    const int e = ui::intValue(panel, colours_panel::Entry);
    return e >= 0 && e < ce::Count ? e : 0;
}

void showSelected(int panel) {
    ui::setValue(panel, colours_panel::Colour,
                 shellState().colo[static_cast<std::size_t>(selectedEntry(panel))]);
}

} // namespace

void TraducCouleur(int panel) {
    ui::setPanelTitle(panel, std::string(texts::colourTitle.shown()));
    ui::setLabel(panel, colours_panel::Cancel, std::string(texts::quit.shown()));
    ui::setLabel(panel, colours_panel::Default, std::string(texts::defaultButton.shown()));
    for (std::size_t k = 0; k < texts::colourEntries.size(); ++k)
        ui::setItemLabel(panel, colours_panel::Entry, static_cast<int>(k),
                         std::string(texts::colourEntries[k].shown()));
}

void MajCouleurs(int entry) {
    if (entry < 0 || entry > kAllColourEntries) return;
    if (entry == kAllColourEntries) {
        for (int e = 0; e < ce::Count; ++e)
            applyEntry(e);
        return;
    }
    applyEntry(entry);
}

int Couleurs(int panel, int control, Event event, int, int) {
    auto& s = shellState();
    switch (control) {
    case colours_panel::Ok:
        if (event != Event::Commit) break;
        s.color = s.colo;
        closeDialog(panel);
        break;
    case colours_panel::Cancel:
        if (event != Event::Commit) break;
        s.colo = s.color;
        MajCouleurs(kAllColourEntries);
        closeDialog(panel);
        break;
    case colours_panel::Default:
        if (event != Event::Commit) break;
        s.colo = kDialogDefaultColours;
        showSelected(panel);
        MajCouleurs(kAllColourEntries);
        break;
    case colours_panel::Entry:
        if (event == Event::ValueChanged || event == Event::Commit || event == Event::GotFocus)
            showSelected(panel);
        break;
    case colours_panel::Colour:
        if (event != Event::ValueChanged) break;
        {
            const int e = selectedEntry(panel);
            s.colo[static_cast<std::size_t>(e)] = ui::intValue(panel, colours_panel::Colour) & 0xFFFFFF;
            MajCouleurs(e);
        }
        break;
    default:
        break;
    }
    return 0;
}

void openColoursDialog() {
    auto& s = shellState();
    int& slot = s.FenPrinc[panel_number::ColoursPanel];
    if (slot > 0 && ui::isPanel(slot)) closeDialog(slot);
    slot = ui::loadPanel(panelHandle(panel_number::MainPanel), s.directory / kResourceFileName,
                         panel_number::ColoursPanel);
    if (slot <= 0) {
        std::fprintf(stderr, "vkdoran: the colours dialog cannot be loaded\n");
        slot = 0;
        return;
    }
    TraducCouleur(slot);
    s.colo = s.color;
    ui::setValue(slot, colours_panel::Entry, 0);
    ui::setValue(slot, colours_panel::Colour, s.color[0]);
    ui::installPopup(slot);
}

void installColours() {
    ui::registerCallback("Couleurs", Couleurs);
    display_ui::displayHooks().colourDialog = [] { openColoursDialog(); };
}

} // namespace vk::shell
