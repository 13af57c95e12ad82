// The real-time window's markers, trigger cursor, read-outs and full screen, and the Control
// panel's panel callback.
#include "control/live/live_ids.h"
#include "control/live/live_state.h"
#include "control/live/live_view.h"
#include "instrument/drl9676/settings_commands.h"
#include "instrument/instrument_globals.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/ui.h"
#include "shell/state/colour_entries.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

namespace vk::control::live {

using instrument::instrumentGlobals;
using ui::Event;

namespace {

// Null while the live window is closed (panel handle 0), so every caller tests the result before
// touching the graph.
graph::GraphModel* liveGraph() {
    const int panel = liveState().panel;
    return panel ? ui::graphModel(panel, rt::Graph) : nullptr;
}

GraphPoint cursorPoint(const graph::GraphModel& g, int number) {
    const auto p = g.cursorPosition(number);
    return {p.x, p.y};
}

// Sends a command to the instrument while holding the busy flag.
void sendHeld(const std::function<void(link::Session&)>& send) {
    // The guard lives until the function returns, so the flag covers the whole write. Without a
    // session nothing is sent, but the callers have already stored the new values in SetUp.
    auto& g = instrumentGlobals();
    if (!g.session) return;
    instrument::DialCom::Guard busy;
    send(*g.session);
}

// Turns the released cursor 1 into settings and a command, the reverse of PositionTrigger. The
// arrow follows first, then triggerChange works out delay, level and command from the settings as
// they stood before the drop.
void triggerReleased(graph::GraphModel& g) {
    auto& st = liveState();
    auto& s = instrumentGlobals().SetUp;
    const auto p = cursorPoint(g, 1);
    // A release at the very point of the last one sends nothing. closeSequence clears lastRelease,
    // so the first release in a new window always goes out.
    if (st.lastRelease && st.lastRelease->x == p.x && st.lastRelease->y == p.y) return;
    st.lastRelease = p;
    AffichageTtrigger(p.x, p.y);
    const auto change = triggerChange(s, p, st.NbPtsTrame);
    s.triggerDelay = change.delay;
    // The level is empty when the trigger source is not a channel. The stored levels then stay as
    // they are, and triggerSource is not used as an index.
    if (change.level) s.triggerLevel[std::size_t(s.triggerSource)] = *change.level;
    sendHeld([&](link::Session& session) { session.write(change.command); });
}

// A marker of channel c dropped: its offset, sent to the instrument.
void sendOffset(int c, double offset) {
    // The channel c counts from 0 here and from 1 in the instrument's command. SetUp keeps the
    // offset as measured on the screen, in volts and millivolts, with the marker position derived
    // from it; only the value sent is multiplied by the channel's offsetFactor.
    auto& s = instrumentGlobals().SetUp;
    const auto i = std::size_t(c);
    s.offset[i] = offset;
    s.offsetMillivolts[i] = offset * 1000;
    s.verticalPosition[i] = positionOfOffset(offset, s.positionUnitsPerDivision, s.voltsPerDivision[i]);
    sendHeld([&](link::Session& session) {
        instrument::dvDRL9676_offsetInp(session, c + 1, offset * s.offsetFactor[i]);
    });
}

// Tells the two marker rows apart by control number: 38 to 41 are ground markers and use top, 34
// to 37 are X markers and use left. Control 40, for instance, is the ground marker of c = 2. The
// drop becomes an offset, and the channel's other marker is then moved to match, so the two always
// show the same offset.
void markerReleased(int panel, int control, int top, int left) {
    const auto& s = instrumentGlobals().SetUp;
    const auto graph = ui::controlRect(panel, rt::Graph);
    if (control >= rt::FirstGroundMarker && control < rt::FirstGroundMarker + 4) {
        const int c = control - rt::FirstGroundMarker;
        const auto offset = offsetFromGroundDrop(top, graph.height, s.voltsPerDivision[std::size_t(c)]);
        // A graph too small to measure gives no offset; nothing is stored or sent and the partner
        // marker stays where it is.
        if (!offset) return;
        sendOffset(c, *offset);
        // The trigger point is worked out again from the settings because the channel's offset has
        // just changed. In XY mode the arrow is hidden and the X axis no longer counts points, so
        // it is left alone.
        if (!s.xyOn) PositionTrigger();
        ui::setControlLeft(panel, rt::FirstXMarker + c,
                           xMarkerLeftAfterGroundDrop(top, graph.height, graph.width));
    } else if (control >= rt::FirstXMarker && control < rt::FirstXMarker + 4) {
        const int c = control - rt::FirstXMarker;
        const auto offset = offsetFromXDrop(left, graph.width, s.voltsPerDivision[std::size_t(c)]);
        if (!offset) return;
        sendOffset(c, *offset);
        ui::setControlTop(panel, rt::FirstGroundMarker + c,
                          groundMarkerTopAfterXDrop(left, graph.height, graph.width));
    }
}

} // namespace

// Puts both marker rows where verticalPosition says. It measures the whole panel, not the graph
// control, and shifts by livePlotMargin, so it has to run again after a resize, a margin change or
// a new position.
void AfficheRepere() {
    const int panel = liveState().panel;
    if (!panel) return;
    const auto& s = instrumentGlobals().SetUp;
    const auto r = ui::panelRect(panel);
    for (int c = 0; c < 4; ++c) {
        const double p = s.verticalPosition[std::size_t(c)];
        ui::setControlTop(panel, rt::FirstGroundMarker + c,
                          groundMarkerTop(p, s.positionUnitsPerDivision, r.height));
        ui::setControlLeft(panel, rt::FirstGroundMarker + c, s.livePlotMargin + 2);
        ui::setControlLeft(panel, rt::FirstXMarker + c,
                           xMarkerLeft(p, s.positionUnitsPerDivision, r.width, s.livePlotMargin));
    }
}

// Settings to screen: the trigger point is computed from SetUp, then the arrow and cursor 1 are
// both set to it. Nothing is sent to the instrument.
void PositionTrigger() {
    auto* g = liveGraph();
    if (!g || g->cursorCount() < 1) return;
    const auto p = triggerPoint(instrumentGlobals().SetUp, liveState().NbPtsTrame);
    AffichageTtrigger(p.x, p.y);
    g->setCursorPosition(1, p.x, p.y);
}

// Relies on H_Visu, L_Visu and NbPtsTrame, so the start sequence and one sizeEvent must have run
// before the arrow can be placed properly.
void AffichageTtrigger(double x, double y) {
    const auto& st = liveState();
    if (!st.panel) return;
    const auto a =
        arrowPlace({x, y}, st.H_Visu, st.L_Visu, st.NbPtsTrame, instrumentGlobals().SetUp.livePlotMargin);
    ui::setControlTop(st.panel, rt::TriggerArrow, a.top);
    ui::setControlLeft(st.panel, rt::TriggerArrow, a.left);
}

// Works only while cursors 2 and 3 exist, that is after liveDeltaCursors has raised the count to
// 3; with the trigger cursor alone it returns at once.
void ValeurCurseurs() {
    auto* g = liveGraph();
    if (!g || g->cursorCount() < 3) return;
    const int panel = liveState().panel;
    const auto r =
        readouts(instrumentGlobals().SetUp, cursorPoint(*g, 2), cursorPoint(*g, 3), liveState().NbPtsTrame);
    ui::setValue(panel, rt::ReadoutX1, r.x1);
    ui::setValue(panel, rt::ReadoutX1 + 1, r.x2);
    ui::setValue(panel, rt::ReadoutX1 + 2, r.dx);
    ui::setValue(panel, rt::ReadoutX1 + 3, r.invDx);
    for (int c = 0; c < 4; ++c) {
        // Each channel owns four consecutive controls: for c = 2 the title is 24, and Y1, Y2 and
        // dY are 25, 26 and 27.
        const int title = rt::FirstChannelTitle + 4 * c;
        ui::setValue(panel, title + 1, r.y1[std::size_t(c)]);
        ui::setValue(panel, title + 2, r.y2[std::size_t(c)]);
        ui::setValue(panel, title + 3, r.dy[std::size_t(c)]);
    }
}

// Callback of the window's controls. For the graph, eventData1 is the cursor number; for a
// released marker, eventData1 and eventData2 are its new top and left.
int Reglage(int panel, int control, int event, void*, int eventData1, int eventData2) {
    auto* g = liveGraph();
    switch (Event(event)) {
    case Event::ValueChanged:
        // While cursor 1 is dragged only the arrow follows. The settings and the instrument change
        // on Commit, so a drag does not flood the link with commands.
        if (control == rt::Graph && g && eventData1 == 1) {
            const auto p = cursorPoint(*g, 1);
            AffichageTtrigger(p.x, p.y);
        }
        break;
    case Event::Commit:
        if (control == rt::ControlButton) {
            if (ui::isPanel(liveState().controlPanel)) ui::setActivePanel(liveState().controlPanel);
        } else if (control == rt::Graph && g) {
            if (eventData1 == 1)
                triggerReleased(*g);
            else
                ValeurCurseurs();
        }
        break;
    case Event::MarkerReleased:
        markerReleased(panel, control, eventData1, eventData2);
        break;
    default:
        break;
    }
    return 0;
}

// Toggles between the filled main window and the remembered place. With a main window 900 high and
// 1440 wide the full rectangle is top 132, left 3, height 736, width 1434.
void TR_PleinEcran(int panel) {
    auto& st = liveState();
    const auto main = ui::panelRect(shell::panelHandle(shell::panel_number::MainPanel));
    const ui::Rect full{132, 3, main.height - 164, main.width - 6};
    if (full.height <= 0 || full.width <= 0) return; // no main window to fill
    const auto now = ui::panelRect(panel);
    // The test is exact: a window even one pixel away from the full rectangle counts as not full,
    // so its place is saved and it is enlarged.
    if (now == full) {
        ui::setPanelRect(panel, {st.mem_coordo[0], st.mem_coordo[1], st.mem_coordo[2], st.mem_coordo[3]});
    } else {
        st.mem_coordo = {now.top, now.left, now.height, now.width};
        ui::setPanelRect(panel, full);
    }
    // The size handler is called directly so that the graph, arrow, markers and plots are laid out
    // for the new rectangle.
    AjustTrace(panel, int(Event::PanelSize), nullptr, 0, 0);
}

// The graph's own X grid decides the direction, not the stored flag. Both axes flip together and
// liveGrid ends equal to the new visibility: shown before gives 0 after.
void liveGrid() {
    auto* g = liveGraph();
    if (!g) return;
    auto& s = instrumentGlobals().SetUp;
    const bool shown = g->gridVisible(graph::AxisId::X);
    s.liveGrid = shown;
    g->setGridVisible(graph::AxisId::X, !shown);
    g->setGridVisible(graph::AxisId::Y, !shown);
    s.liveGrid = !s.liveGrid;
    ui::setActivePanel(liveState().panel);
}

void liveDeltaCursors() {
    auto* g = liveGraph();
    if (!g || g->cursorCount() == 0) return;
    const int panel = liveState().panel;
    auto& s = instrumentGlobals().SetUp;
    auto& gl = instrumentGlobals();
    // One cursor means the read-outs are off, so this call turns them on; any other count turns
    // them off.
    const bool on = g->cursorCount() == 1;
    s.liveCursorReadouts = on;
    // The margin has to be set before the size handler below runs, because sizeEvent subtracts it
    // from the graph's width and the marker and arrow placement uses it too.
    s.livePlotMargin = on ? 130 : 0;
    ui::setControlLeft(panel, rt::Graph, on ? 128 : -2);
    ui::setVisible(panel, rt::XFrame, on);
    for (int i = 0; i < 4; ++i)
        ui::setVisible(panel, rt::ReadoutX1 + i, on);
    for (int k = 0; k < 4; ++k) {
        // Mask 9 stands for channels 1 and 4, as in readOffsets, so over RS-232 the frames of
        // channels 2 and 3 (k = 1 and 2) keep whatever visibility they have.
        const bool serialKept =
            gl.IdRessource == instrument::kInterfaceRs232 &&
            ((s.channelMask == 9 && (k == 1 || k == 2)) || (s.channelMask == 3 && k == 3));
        if (serialKept) continue;
        const bool shown = on && s.channelOn[std::size_t(k)];
        ui::setVisible(panel, rt::FirstChannelFrame + k, shown);
        for (int i = 0; i < 4; ++i)
            ui::setVisible(panel, rt::FirstChannelTitle + 4 * k + i, shown);
    }
    AjustTrace(panel, int(Event::PanelSize), nullptr, 0, 0);
    // The count must be raised before the colours and positions of cursors 2 and 3 are set.
    g->setCursorCount(on ? 3 : 1);
    if (on) {
        const auto& colours = shell::shellState().color;
        const auto c2 = colours[shell::colour_entry::Cursor2], c3 = colours[shell::colour_entry::Cursor3];
        g->setCursorColour(2, graph::Colour(c2));
        // With 0x80000 (524288) as centre and 32768 codes per division, 409600 lies 3.5 divisions
        // below the centre, and 638976 for cursor 3 lies 3.5 above. On a 500-point axis, 76 and
        // 424 are both 174 points from the middle.
        g->setCursorPosition(2, 76, 409600);
        g->setCursorColour(3, graph::Colour(c3));
        g->setCursorPosition(3, 424, 638976);
        ui::setTextColour(panel, rt::ReadoutX1, c2);
        ui::setTextColour(panel, rt::ReadoutX1 + 1, c3);
        for (int k = 0; k < 4; ++k) {
            const int title = rt::FirstChannelTitle + 4 * k;
            ui::setTextColour(panel, title, s.channelColours[std::size_t(k)]);
            ui::setTextColour(panel, title + 1, c2);
            ui::setTextColour(panel, title + 2, c3);
        }
        // Comes last because the texts are computed from the cursor positions read back from the
        // graph.
        ValeurCurseurs();
    }
    ui::setActivePanel(panel);
}

void liveFullScreen() {
    const int panel = liveState().panel;
    if (!panel) return;
    TR_PleinEcran(panel);
    ui::setActivePanel(panel);
}

// Callback of the Control panel. Closing it also ends the live view, since that view is driven
// from here.
int AjustControl(int panel, int event, void*, int, int) {
    auto& sh = shell::shellState();
    auto& gl = instrumentGlobals();
    switch (Event(event)) {
    case Event::GotFocus:
        ui::setTitleBarColours(panel, sh.color[shell::colour_entry::Background], 0xFFFFFF);
        // Both windows are moved to position 0, the Control panel last, so it ends up ahead of the
        // live window. AjustTrace does the same in the opposite order.
        if (liveState().panel) ui::setPanelZOrder(liveState().panel, 0);
        ui::setPanelZOrder(panel, 0);
        sh.grafic = shell::kControlPanelActive;
        break;
    case Event::LostFocus:
        ui::setTitleBarColours(panel, sh.CouleurFond, 0x000000);
        break;
    case Event::Close: {
        sh.grafic = shell::kNoGraph;
        instrument::DialCom::clear();
        // The live view stops before anything is written below, because on VISA links its loop
        // uses the same session. The panel must still exist at this point, as stopLiveView resets
        // its controls.
        if (liveViewRunning()) stopLiveView(panel);
        if (gl.session) {
            const auto family = gl.SetUp.FamilyCode;
            if (instrument::isKT5833Family(family)) gl.session->write(std::string_view(":SYST:KLOC OFF\n"));
            // "*CLS" only to the families that speak SCPI, each with its own terminator.
            if (family == instrument::kFamilyCurrent)
                gl.session->write(std::string_view("*CLS\r"));
            else if (instrument::isKT5833Family(family) || family == instrument::kFamilyKT6333)
                gl.session->write(std::string_view("*CLS\n"));
        }
        ui::discardPanel(panel);
        // Clears the window table's entry, so that no later lookup finds the handle of a discarded
        // panel.
        for (auto& slot : sh.FenPrinc)
            if (slot == panel) slot = 0;
        break;
    }
    case Event::PanelMove: {
        const auto r = ui::panelRect(panel);
        // Keeps the panel out of the top 132 pixels and off the left edge: a move to top 90, left
        // -5 ends at 132, 3, while left 40 is kept.
        ui::setPanelPosition(panel, std::max(r.top, 132), r.left <= 2 ? 3 : r.left);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Applies a changed colour entry to the running live window; with no live view it does nothing,
// and the next start reads the colours from the shell state.
void liveColour(int entry, int colour) {
    const int panel = liveState().panel;
    auto* g = liveGraph();
    if (!liveViewRunning() || !g) return;
    namespace ce = shell::colour_entry;
    // The Quillaven handhelds keep their own background and grid on the live graph.
    const bool handheld = instrumentGlobals().SetUp.quillaven != 0;
    if (entry == ce::Background && !handheld) {
        g->setBackgroundColour(graph::Colour(colour));
    } else if (entry == ce::Grid && !handheld) {
        g->setGridColour(graph::Colour(colour));
    } else if (entry == ce::Cursor2 || entry == ce::Cursor3) {
        // For Cursor3 this is 1, which selects graph cursor 3, read-out 13 and, for k = 1, control
        // 16 + 4 + 1 + 1 = 22, the Y2 text of the second channel.
        const int second = entry == ce::Cursor3 ? 1 : 0; // X2 and the Y2 read-outs
        // Cursors 2 and 3 exist only while the read-outs are shown, but the text colours below are
        // set in either case.
        if (g->cursorCount() >= 2 + second) g->setCursorColour(2 + second, graph::Colour(colour));
        ui::setTextColour(panel, rt::ReadoutX1 + second, colour);
        for (int k = 0; k < 4; ++k)
            ui::setTextColour(panel, rt::FirstChannelTitle + 4 * k + 1 + second, colour);
    }
}

} // namespace vk::control::live
