#include "shell/edit/gestion_edition.h"

#include "files/files_state.h"
#include "platform/graph/graph_model.h"
#include "platform/message_numbers.h"
#include "platform/text/encoding.h"
#include "platform/ui/clipboard_print.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "shell/display/window_kinds.h"
#include "shell/display_ui/display_ui.h"
#include "shell/display_ui/window_access.h"
#include "shell/edit/inserted_text.h"
#include "shell/edit/trace_clipboard.h"
#include "shell/errors/error_messages.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/trace_opener.h"
#include "shell/shell_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/dialog_texts.h"
#include "shell/windows_files/backing_files.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vk::shell::edit {

namespace {

using display_ui::activeWindowIndex;
using display_ui::windowGraph;
using ui::Event;

constexpr int kMaxTitle = 100;
constexpr ui::Colour kHighlight = 0xFFCC00;
constexpr ui::Colour kTextButtonColour = 0xC4D5E6;

void showError(const LocalText& text) {
    ui::prompter().message(std::string(titre_erreur.shown()), std::string(text.shown()));
}

// A trace of a graph window; slot -1 when cursor 1's plot is none of the window's traces.
struct TraceUnderCursor {
    int window = -1;
    int slot = -1;
};

// The active graph window when it is of kind 0; otherwise the refusal is shown.
std::optional<int> activeTraceWindow() {
    const int w = activeWindowIndex();
    if (w < 0) {
        PopupErreur(msg::NoGraphSelected);
        return std::nullopt;
    }
    if (windowRecord(w).kind != display::window_kind::Traces) {
        PopupErreur(msg::InvalidGraphType);
        return std::nullopt;
    }
    return w;
}

// The first slot whose plot is the one cursor 1 is on; message 14 when it is on no point.
std::optional<TraceUnderCursor> traceUnderCursor(int w) {
    const graph::GraphModel* g = windowGraph(w);
    const graph::CursorIndex c1 = g && g->cursorCount() > 0 ? g->cursorIndex(1) : graph::CursorIndex{};
    if (c1.plot == -1 || c1.point == -1) {
        PopupErreur(msg::NoWaveformInGraph);
        return std::nullopt;
    }
    const auto& traces = files::filesState().waveInfo.window(w);
    for (std::size_t t = 0; t < traces.size(); ++t)
        if (traces[t].descriptor.plotHandle == c1.plot) return TraceUnderCursor{w, static_cast<int>(t)};
    return TraceUnderCursor{w, -1};
}

// The copy step of Copy and Cut: the trace that was copied, or nothing after a refusal.
std::optional<TraceUnderCursor> copyTrace() {
    const auto w = activeTraceWindow();
    if (!w) return std::nullopt;
    const auto trace = traceUnderCursor(*w);
    if (!trace) return std::nullopt;
    if (trace->slot < 0) {
        PopupErreur(msg::NoWaveformInGraph);
        return std::nullopt;
    }
    switch (copyToTraceClipboard(backingFilePath(trace->window, trace->slot), traceClipboardPath())) {
    case ClipboardCopy::Copied:
        return trace;
    case ClipboardCopy::NoSource:
        showError(texts::noTraceFile);
        return std::nullopt;
    case ClipboardCopy::Failed:
        showError(texts::traceCopyFailed);
        return std::nullopt;
    }
    return std::nullopt;
}

void deleteSlot(int w, int slot) {
    GraphWindow& W = windowRecord(w);
    files::Trace& trace = files::filesState().waveInfo.at(w, slot);
    std::error_code ec;
    std::filesystem::remove(backingFilePath(w, slot), ec);
    if (graph::GraphModel* g = windowGraph(w)) g->deletePlot(trace.descriptor.plotHandle);
    ui::setVisible(W.panel, graph_window::FirstMarker + slot, false);
    trace = files::Trace{};
    const bool stripShown = ui::controlRect(W.panel, graph_window::Graph).left != 0;
    if (stripShown) {
        display_ui::discardControl(W.panel, W.legendText[static_cast<std::size_t>(slot)]);
        display_ui::discardControl(W.panel, W.commentIndicator[static_cast<std::size_t>(slot)]);
    }
    ValCurseur(W.panel, graph_window::Graph, Event::Commit, 0, 0);
}

void deleteCommand() {
    const auto w = activeTraceWindow();
    if (!w) return;
    const auto trace = traceUnderCursor(*w);
    if (trace && trace->slot >= 0) deleteSlot(trace->window, trace->slot);
}

void cutCommand() {
    // The slot that was copied is the one deleted.
    if (const auto trace = copyTrace()) deleteSlot(trace->window, trace->slot);
}

void copyWindowCommand() {
    const auto& s = shellState();
    int panel = 0;
    if (s.grafic == kControlPanelActive)
        panel = panelHandle(panel_number::ControlPanel);
    else if (s.grafic == kLiveWindowActive)
        panel = panelHandle(panel_number::RealTimePanel);
    else if (const int w = activeWindowIndex(); w >= 0)
        panel = windowRecord(w).panel;
    if (panel <= 0) {
        PopupErreur(msg::NoGraphSelected);
        return;
    }
    ui::copyPanelToClipboard(panel);
}

void renameCommand() {
    const int w = activeWindowIndex();
    if (w < 0) {
        PopupErreur(msg::NoGraphSelected);
        return;
    }
    const auto answer = ui::prompter().promptText(std::string(texts::item_rengra.shown()),
                                                  std::string(texts::commande.shown()), "", kMaxTitle);
    if (!answer) return;
    const std::string title(text::utf8Truncate(*answer, kMaxTitle));
    ui::setPanelTitle(windowRecord(w).panel, title);
    const int tab = shellState().PanelTab[tab_page::Display];
    ui::deleteItems(tab, display_tab::WindowSelector, w, 1);
    ui::insertItem(tab, display_tab::WindowSelector, w, title, w);
}

void insertTextCommand(int k) {
    const int w = activeWindowIndex();
    if (w < 0) {
        PopupErreur(msg::NoGraphSelected);
        return;
    }
    openInsertTextDialog(w, k);
}

// Edit tab: the picture buttons and the text buttons that carry the highlight.
constexpr int kPictureButtons[] = {edit_tab::Cut,    edit_tab::Copy,       edit_tab::Paste,
                                   edit_tab::Delete, edit_tab::CopyWindow, edit_tab::Rename};

bool isPictureButton(int control) {
    for (int c : kPictureButtons)
        if (c == control) return true;
    return false;
}

bool isSwitch(int control) {
    return control == edit_tab::CopyMain || control == edit_tab::CopyActive ||
           control == edit_tab::SwitchFrame;
}

void setSwitchesColour(int panel, ui::Colour c) {
    for (int control : {edit_tab::CopyMain, edit_tab::CopyActive, edit_tab::SwitchFrame})
        ui::setBackgroundColour(panel, control, c);
}

void clearHighlights(int panel) {
    for (int c : kPictureButtons)
        ui::setBackgroundColour(panel, c, ui::kTransparent);
    for (int c = edit_tab::Text1; c <= edit_tab::Text3; ++c)
        ui::setBackgroundColour(panel, c, kTextButtonColour);
    setSwitchesColour(panel, ui::kTransparent);
}

void highlight(int panel, int control) {
    if (isPictureButton(control) || (control >= edit_tab::Text1 && control <= edit_tab::Text3))
        ui::setBackgroundColour(panel, control, kHighlight);
    else if (isSwitch(control))
        setSwitchesColour(panel, kHighlight);
}

int commandOfControl(int panel, int control) {
    switch (control) {
    case edit_tab::Cut:
        return cmd::EditCut;
    case edit_tab::Copy:
        return cmd::EditCopy;
    case edit_tab::Paste:
        return cmd::EditPaste;
    case edit_tab::Delete:
        return cmd::EditDelete;
    case edit_tab::CopyWindow:
        return ui::intValue(panel, edit_tab::CopyMain) == 1 ? cmd::EditCopyScreen : cmd::EditCopyWindow;
    case edit_tab::Rename:
        return cmd::EditRename;
    default:
        if (control >= edit_tab::Text1 && control <= edit_tab::Text3)
            return cmd::EditText1 + control - edit_tab::Text1;
        return 0;
    }
}

} // namespace

int StockInfo() {
    return copyTrace() ? 0 : -1;
}

void GestionEdition(int, int item, void*, int) {
    switch (item) {
    case cmd::EditCut:
        cutCommand();
        break;
    case cmd::EditCopy:
        StockInfo();
        break;
    case cmd::EditPaste:
        files::OuvertureFichier(traceClipboardPath(), 0);
        break;
    case cmd::EditDelete:
        deleteCommand();
        break;
    case cmd::EditText1:
    case cmd::EditText1 + 1:
    case cmd::EditText3:
        insertTextCommand(item - cmd::EditText1);
        break;
    case cmd::EditCopyScreen:
        ui::copyPanelToClipboard(panelHandle(panel_number::MainPanel));
        break;
    case cmd::EditCopyWindow:
        copyWindowCommand();
        break;
    case cmd::EditRename:
        renameCommand();
        break;
    default:
        break;
    }
}

int GestionEdition2(int panel, int control, Event event, int, int) {
    switch (event) {
    case Event::Commit:
        if (control == edit_tab::CopyMain || control == edit_tab::CopyActive) {
            ui::setValue(panel, edit_tab::CopyMain, control == edit_tab::CopyMain ? 1 : 0);
            ui::setValue(panel, edit_tab::CopyActive, control == edit_tab::CopyActive ? 1 : 0);
        }
        break;
    case Event::LeftClickUp:
        clearHighlights(panel);
        if (const int id = commandOfControl(panel, control))
            shell::GestionEdition(0, id, nullptr, panelHandle(panel_number::MainPanel));
        break;
    case Event::MousePointerMove:
    case Event::LeftClick:
        if (event == Event::MousePointerMove && control >= edit_tab::FirstBackground &&
            control <= edit_tab::LastBackground)
            clearHighlights(panel);
        else
            highlight(panel, control);
        break;
    default:
        break;
    }
    return 0;
}

void installEdit() {
    ui::registerCallback("GestionEdition2", GestionEdition2);
    ui::registerCallback("Minmax", Minmax);
    shellHooks().gestionEdition = GestionEdition;
}

} // namespace vk::shell::edit
