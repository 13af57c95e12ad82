#include "shell/edit/inserted_text.h"

#include "platform/graph/graph_model.h"
#include "platform/text/encoding.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/display_ui/window_access.h"
#include "shell/edit/text_moves.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/shell_texts.h"

#include <cstdio>
#include <string>

namespace vk::shell::edit {

namespace {

using ui::Event;
namespace itp = insert_text_panel;

constexpr const char* kTextFont = "NIAppMetaFont";

// The window whose text the dialog edits: the one that was active when it opened.
int& editedWindow() {
    return shellState().memoWindow;
}

InsertedText* editedText() {
    const auto& s = shellState();
    if (editedWindow() < 0 || editedWindow() >= s.nb_panel || s.memo < 0 || s.memo > 2) return nullptr;
    return &windowRecord(editedWindow()).insertedText[static_cast<std::size_t>(s.memo)];
}

graph::GraphModel* editedGraph() {
    return editedWindow() >= 0 && editedWindow() < shellState().nb_panel
               ? display_ui::windowGraph(editedWindow())
               : nullptr;
}

void removePreview(InsertedText& t) {
    if (t.plotHandle)
        if (graph::GraphModel* g = editedGraph()) g->deletePlot(t.plotHandle);
    t.plotHandle = 0;
}

// Draws `words` at the current position as the preview of the edited text.
void drawPreview(InsertedText& t, const std::string& words) {
    removePreview(t);
    graph::GraphModel* g = editedGraph();
    if (!g) return;
    graph::TextStyle style;
    style.colour = 0x000000;
    style.background = graph::kTransparent;
    style.fontFamily = kTextFont;
    const auto& s = shellState();
    t.plotHandle = g->plotText(s.memoX, s.memoY, words, style);
}

std::string dialogText(int panel) {
    return std::string(text::utf8Truncate(ui::stringValue(panel, itp::Text), kInsertedTextMax));
}

void closeDialog(int panel) {
    ui::removePopup(panel);
    ui::discardPanel(panel);
    shellState().FenPrinc[panel_number::InsertTextPanel] = 0;
    editedWindow() = -1;
}

void move(int panel, TextMove m) {
    graph::GraphModel* g = editedGraph();
    InsertedText* t = editedText();
    if (!g || !t) return;
    auto& s = shellState();
    const graph::AxisRange x = g->axisRange(graph::AxisId::X);
    const graph::AxisRange y = g->axisRange(graph::AxisId::Y);
    const TextPosition p = moveText({s.memoX, s.memoY}, m, {x.min, x.max}, {y.min, y.max});
    s.memoX = p.x;
    s.memoY = p.y;
    drawPreview(*t, dialogText(panel));
}

} // namespace

void TraducInserertexte(int panel) {
    ui::setPanelTitle(panel, std::string(texts::insertTextTitle.shown()));
    ui::setLabel(panel, itp::Remove, std::string(texts::quit.shown()));
}

void openInsertTextDialog(int w, int k) {
    auto& s = shellState();
    int& slot = s.FenPrinc[panel_number::InsertTextPanel];
    if (slot > 0 && ui::isPanel(slot)) closeDialog(slot);
    slot = ui::loadPanel(panelHandle(panel_number::MainPanel), s.directory / kResourceFileName,
                         panel_number::InsertTextPanel);
    if (slot <= 0) {
        std::fprintf(stderr, "vkdoran: the insert-text dialog cannot be loaded\n");
        slot = 0;
        return;
    }
    TraducInserertexte(slot);
    editedWindow() = w;
    s.memo = k;
    InsertedText& t = windowRecord(w).insertedText[static_cast<std::size_t>(k)];
    removePreview(t);
    ui::setValue(slot, itp::Text, t.text);
    if (const graph::GraphModel* g = editedGraph()) {
        const graph::GraphPoint at = g->cursorPosition(1);
        s.memoX = at.x;
        s.memoY = at.y;
    }
    drawPreview(t, t.text);
    ui::installPopup(slot);
}

int Minmax(int panel, int control, Event event, int, int) {
    InsertedText* t = editedText();
    if (!t) return 0;
    switch (control) {
    case itp::Remove:
        if (event != Event::Commit) break;
        removePreview(*t);
        closeDialog(panel);
        break;
    case itp::Ok:
        if (event != Event::Commit) break;
        t->text = dialogText(panel);
        t->x = shellState().memoX;
        t->y = shellState().memoY;
        closeDialog(panel);
        break;
    case itp::Text:
        if (event == Event::ValueChanged) drawPreview(*t, dialogText(panel));
        break;
    case itp::Down:
    case itp::Up:
    case itp::Right:
    case itp::Left:
        if (event != Event::Commit) break;
        move(panel, control == itp::Down    ? TextMove::Down
                    : control == itp::Up    ? TextMove::Up
                    : control == itp::Right ? TextMove::Right
                                            : TextMove::Left);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vk::shell::edit
