#include "shell/display_ui/scales_strip.h"

#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "shell/display/display_texts.h"
#include "shell/display/legend.h"
#include "shell/display/readouts.h"
#include "shell/display/window_kinds.h"
#include "shell/display_ui/display_ui.h"
#include "shell/display_ui/window_access.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/state/colour_entries.h"
#include "shell/state/ui_ids.h"
#include "shell/text/language_state.h"

#include <array>

namespace vk::shell::display_ui {

namespace {

namespace d = display;

constexpr ui::Colour kHeadingColour = 0x000000;
constexpr std::array kDeltaReadouts{d::X1, d::X2, d::DX, d::Y1, d::Y2, d::DY, d::InvDX};

int cursorCount(int w) {
    const graph::GraphModel* g = windowGraph(w);
    return g ? g->cursorCount() : 0;
}

void applyGeometry(int panel, const d::StripGeometry& g, bool moveZoomLabel, int zoomLabel) {
    const int scroll = shellState().GRAPH_SCROLL;
    ui::setControlLeft(panel, graph_window::Graph, g.graphLeft);
    if (g.graphWidth) ui::setControlWidth(panel, graph_window::Graph, *g.graphWidth);
    if (scroll > 0) {
        ui::setControlLeft(panel, scroll, g.scrollLeft);
        if (g.scrollWidth) ui::setControlWidth(panel, scroll, *g.scrollWidth);
    }
    if (moveZoomLabel) shiftControlLeft(panel, zoomLabel, g.zoomLabelShift);
}

void moveMarkers(int panel, int left) {
    for (int m = graph_window::FirstMarker; m <= graph_window::LastMarker; ++m)
        moveControlLeft(panel, m, left);
}

// The last step of showing and hiding: refresh, put the delta cursors back where they were.
void finish(int w, const DeltaCursors& noted) {
    const int panel = windowRecord(w).panel;
    ValCurseur(panel, graph_window::Graph, ui::Event::Commit, 0, 0);
    if (noted.present) {
        RestorCurseur(panel, noted);
        ValCurseur(panel, graph_window::Graph, ui::Event::ValueChanged, 0, 0);
    }
    activateWindow(w);
}

} // namespace

void showStrip(int w) {
    GraphWindow& W = windowRecord(w);
    const int panel = W.panel;
    const DeltaCursors noted = MemoCurseur(panel);

    if (W.stripFrame[0] == 0) W.stripFrame[0] = createFrame(panel, d::kStripFrame1);
    if (W.stripHeading == 0) {
        const auto heading = d::stripHeading(W.kind, languageState().langue);
        W.stripHeading = createStripText(panel, heading.place, std::string(heading.text), kHeadingColour,
                                         d::kLegendTextWidth);
    }
    if (W.stripFrame[1] == 0) W.stripFrame[1] = createFrame(panel, d::kStripFrame2);

    AfficheLegende();

    if (W.readoutText[d::X] == 0) {
        for (int r : {d::X, d::Y})
            W.readoutText[static_cast<std::size_t>(r)] =
                createStripText(panel, {d::coordo[static_cast<std::size_t>(r)], d::kReadoutLeft, 0, 0}, "",
                                displayColour(colour_entry::Cursor1), d::kReadoutTextWidth);
        if (W.kind == d::window_kind::Persistence) CreationRefCurs();
    }
    if (cursorCount(w) > 1) AfficheDelta();
    finish(w, noted);
}

void hideStrip(int w) {
    GraphWindow& W = windowRecord(w);
    const int panel = W.panel;
    const DeltaCursors noted = MemoCurseur(panel);

    W.stripWidth = 0;
    for (auto& id : W.legendText)
        discardControl(panel, id);
    for (auto& id : W.commentIndicator)
        discardControl(panel, id);
    discardControl(panel, W.stripFrame[0]);
    discardControl(panel, W.stripHeading);
    discardControl(panel, W.readoutText[d::X]);
    discardControl(panel, W.readoutText[d::Y]);
    discardControl(panel, W.stripFrame[1]);
    discardControl(panel, W.refControl);

    const auto g = d::stripHiddenGeometry(ui::controlRect(panel, graph_window::Graph).width);
    applyGeometry(panel, g, true, W.zoomLabel);
    moveMarkers(panel, g.markerLeft);

    if (cursorCount(w) > 1) RetireDelta();
    finish(w, noted);
}

} // namespace vk::shell::display_ui

namespace vk::shell {

using namespace display_ui;
namespace d = display;

void AfficheLegende() {
    const int w = activeWindowIndex();
    if (w < 0) return;
    GraphWindow& W = windowRecord(w);
    const int panel = W.panel;

    if (W.stripWidth != d::kStripWidth) {
        const auto heading = d::stripHeading(W.kind, languageState().langue);
        if (W.stripHeading != 0) {
            ui::setValue(panel, W.stripHeading, std::string(heading.text));
            ui::setControlLeft(panel, W.stripHeading, heading.place.left);
        }
        W.stripWidth = d::kStripWidth;
        const auto g = d::stripShownGeometry(ui::controlRect(panel, graph_window::Graph).width);
        applyGeometry(panel, g, true, W.zoomLabel);
    }

    std::array<bool, files::kSlotCount> hasLine{};
    for (std::size_t k = 0; k < hasLine.size(); ++k)
        hasLine[k] = W.legendText[k] != 0;
    const int main = panelHandle(panel_number::MainPanel);
    for (const auto& e : d::legendEntries(W.kind, windowTraces(w), W.xySource, hasLine)) {
        const auto k = static_cast<std::size_t>(e.slot);
        W.legendText[k] = createStripText(panel, d::legendPlace(e.slot), e.text, displayColour(e.colour),
                                          d::kLegendTextWidth);
        discardControl(panel, W.commentIndicator[k]);
        const auto at = d::commentIndicatorPlace(e.slot);
        const int copy =
            main > 0 ? ui::duplicateControl(main, main_panel::CommentIndicator, panel, "", at.top, at.left)
                     : 0;
        W.commentIndicator[k] = copy > 0 ? copy : 0;
        if (copy > 0) {
            ui::setLabel(panel, copy, "");
            ui::setVisible(panel, copy, e.commentShown);
            ui::setTooltip(panel, copy, e.comment);
        }
    }
    moveMarkers(panel, W.stripWidth + 3);
}

void AfficheDelta() {
    const int w = activeWindowIndex();
    if (w < 0) return;
    GraphWindow& W = windowRecord(w);
    const int panel = W.panel;
    RetireDelta(); // never two sets
    W.deltaFrame[0] = createFrame(panel, d::kDeltaFrame1);
    W.deltaFrame[1] = createFrame(panel, d::kDeltaFrame2);
    for (int r : kDeltaReadouts) {
        int colour = colour_entry::Cursor1;
        if (r == d::X1 || r == d::Y1) colour = colour_entry::Cursor2;
        if (r == d::X2 || r == d::Y2) colour = colour_entry::Cursor3;
        W.readoutText[static_cast<std::size_t>(r)] =
            createStripText(panel, {d::coordo[static_cast<std::size_t>(r)], d::kReadoutLeft, 0, 0}, "",
                            displayColour(colour), d::kReadoutTextWidth);
    }
    ValCurseur(panel, graph_window::Graph, ui::Event::Commit, 0, 0);
}

void RetireDelta() {
    const int w = activeWindowIndex();
    if (w < 0) return;
    GraphWindow& W = windowRecord(w);
    for (auto& id : W.deltaFrame)
        discardControl(W.panel, id);
    for (int r : kDeltaReadouts)
        discardControl(W.panel, W.readoutText[static_cast<std::size_t>(r)]);
}

void CreationRefCurs() {
    const int w = activeWindowIndex();
    if (w < 0) return;
    GraphWindow& W = windowRecord(w);
    discardControl(W.panel, W.refControl);
    ui::ControlDef def;
    def.kind = "numeric";
    def.label = std::string(texts::refLabel);
    def.labelPosition = ui::LabelPosition::Left;
    def.rect = {d::kRefControl.top, d::kRefControl.left, d::kRefControl.height, d::kRefControl.width};
    def.min = 1;
    def.max = 4;
    def.step = 1;
    def.value = 1;
    const int id = ui::newControl(W.panel, def);
    W.refControl = id > 0 ? id : 0;
    if (W.refControl) ui::setControlCallback(W.panel, W.refControl, ValCurseur);
}

void AfficheZoom() {
    const int w = activeWindowIndex();
    if (w < 0) return;
    GraphWindow& W = windowRecord(w);
    if (W.zoomLabel == 0 || !ui::isControl(W.panel, W.zoomLabel))
        W.zoomLabel = createText(W.panel, d::zoomLabelPlace(W.kind, W.stripWidth), "", 0, false);
    if (W.zoomLabel) ui::setValue(W.panel, W.zoomLabel, d::zoomLabelText(W.zoom));
}

} // namespace vk::shell
