// The start and stop sequences of the live view and the real-time window's panel callback.
#include "control/live/live_ids.h"
#include "control/live/live_state.h"
#include "control/live/live_view.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "platform/clock/clock.h"
#include "platform/graph/graph_model.h"
#include "platform/link/resource_manager.h"
#include "platform/link/socket_session.h"
#include "platform/message_numbers.h"
#include "platform/text/format.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/layout/window_commands.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/language_state.h"

#include <QHostAddress>

#include <charconv>

namespace vk::control::live {

using instrument::instrumentGlobals;
using instrument::InstrumentState;
namespace il = instrument::live;
using ui::Event;

namespace {

// Indexed by the language number, which startLiveView clamps to 0..4; the order of the entries
// must follow that numbering.
constexpr const char* kOscillo[5] = {"Oscilloscope", "Oscilloscope", "Oszilloskop", "Osciloscopio",
                                     "Oscilloscopio"};

InstrumentState& setUp() {
    return instrumentGlobals().SetUp;
}

bool isModel805(const InstrumentState& s) {
    return s.modelNumber == instrument::model::k805;
}

bool bandOneOrTwo(const InstrumentState& s) {
    const int band = instrument::ModelBand::of(s.modelNumber);
    return band == 1 || band == 2;
}

// The IPv4 literal of an Ethernet resource string ("TCPIP0::<address>::<port>::SOCKET").
std::optional<std::string> networkAddress(const std::string& resource) {
    // Takes the text between the first and second "::", or all that follows the first one when
    // there is no second.
    const auto first = resource.find("::");
    if (first == std::string::npos) return std::nullopt;
    const auto second = resource.find("::", first + 2);
    const auto text =
        resource.substr(first + 2, second == std::string::npos ? std::string::npos : second - first - 2);
    QHostAddress address;
    // Fifteen characters is the longest dotted IPv4 address. Comparing the parsed address, printed
    // again, with the input refuses host names, IPv6 and shortened or padded spellings, so only
    // the plain four-number form goes on into the resource strings and the HTTP Host line.
    if (text.size() > 15 || !address.setAddress(QString::fromStdString(text)) ||
        address.protocol() != QAbstractSocket::IPv4Protocol || address.toString().toStdString() != text)
        return std::nullopt;
    return text;
}

// A failed write gives an empty reply. The callers need no separate error path: an empty text
// contains no mode name, does not start with '1' and holds no number.
std::string query(link::Session& session, std::string_view command, std::size_t count) {
    std::string reply;
    if (session.write(command) < 0) return reply;
    session.read(reply, count);
    return reply;
}

// Copies what the loop needs out of SetUp, so the loop works on its own values while the UI thread
// goes on changing the settings. liveState().ethernet must already be set, since combinedFrame
// depends on it.
il::LiveSettings snapshot() {
    const auto& s = setUp();
    il::LiveSettings out;
    for (std::size_t c = 0; c < 4; ++c)
        out.channelOn[c] = s.channelOn[c] != 0;
    out.channelCount = s.channelCount;
    out.channelMask = s.channelMask;
    out.persistenceOn = s.persistenceOn != 0;
    out.accumulation = s.accumulationMode != 0;
    out.combinedFrame = !liveState().ethernet && bandOneOrTwo(s);
    out.quillaven = s.quillaven != 0;
    out.pavona = s.pavonaIV != 0;
    out.serial = instrumentGlobals().IdRessource == instrument::kInterfaceRs232;
    return out;
}

// Hands the loop the settings as they are now.
void refreshLoopSettings() {
    // Does nothing while no loop exists, so the change handlers below may be called with the live
    // view closed.
    if (auto& loop = liveState().loop) loop->updateSettings(snapshot());
}

// Runs on the UI thread when the loop left a frame.
void takeFrame(unsigned generation) {
    auto& st = liveState();
    // The call was queued earlier, so the view may have been stopped, or stopped and started
    // again, in between. closeSequence and startLiveView each raise the generation, and a frame
    // notice carrying an older number is dropped.
    if (st.generation != generation || !st.loop) return;
    if (auto frame = st.loop->takeFrame()) applyFrame(*frame);
    // Sent after every notice, so a setting changed without its own notification still reaches the
    // loop.
    refreshLoopSettings();
}

// The loop gave up: the link is lost. The message tells an instrument that did not answer from
// one whose replies could not be read.
void linkLost(unsigned generation, il::LiveLoss loss) {
    auto& st = liveState();
    if (st.generation != generation || !st.loop) return;
    // The view is stopped before the message appears. Stopping raises the generation, so a second
    // loss notice already in the queue is ignored and the user sees a single message.
    stopLiveView(st.controlPanel);
    shell::PopupErreur(loss == il::LiveLoss::Unreadable ? msg::ResponseError : msg::Timeout);
}

// Prepares the empty graph with cursor 1, the trigger, as its only cursor. NbPtsTrame must be set
// beforehand as it becomes the X range: 500 points over 10 divisions is 50 per division, 2500
// points is 250.
void setupGraph(int panel, const InstrumentState& s) {
    auto* g = ui::graphModel(panel, rt::Graph);
    if (!g) return;
    auto& colours = shell::shellState().color;
    g->setCursorCount(1);
    // These instruments get a fixed black background and grey grid instead of the user's colours.
    if (s.pavonaIV || s.quillaven) {
        g->setBackgroundColour(kCouleurTrace[0]);
        g->setGridColour(0x505050);
        g->setCursorColour(1, 0xC0C0C0);
    } else {
        g->setBackgroundColour(graph::Colour(colours[shell::colour_entry::Background]));
        g->setGridColour(graph::Colour(colours[shell::colour_entry::Grid]));
    }
    g->setAxisRange(graph::AxisId::X, 0, liveState().NbPtsTrame);
    g->setAxisRange(graph::AxisId::Y, il::kCodeBottom, il::kCodeTop);
    g->setDivisions(graph::AxisId::X, 10);
    g->setDivisions(graph::AxisId::Y, 8);
    g->setLabelsVisible(graph::AxisId::X, false);
    g->setLabelsVisible(graph::AxisId::Y, false);
    g->setGridVisible(graph::AxisId::X, true);
    g->setGridVisible(graph::AxisId::Y, true);
}

// Ground markers show only for channels that are on. X markers are merely coloured here; xyChanged
// decides when they are visible.
void colourMarkers(int panel, const InstrumentState& s) {
    for (int c = 0; c < 4; ++c) {
        ui::setVisible(panel, rt::FirstGroundMarker + c, s.channelOn[std::size_t(c)] != 0);
        ui::setTextColour(panel, rt::FirstGroundMarker + c, ui::Colour(s.channelColours[std::size_t(c)]));
        ui::setTextColour(panel, rt::FirstXMarker + c, ui::Colour(s.channelColours[std::size_t(c)]));
    }
    // A source outside 0 to 3 is not a channel and has no entry in channelColours, so the arrow is
    // black.
    triggerArrowColour(
        s.triggerSource >= 0 && s.triggerSource <= 3 ? s.channelColours[std::size_t(s.triggerSource)] : 0);
}

// Step 2 of the start on Ethernet: the loop's own UDP channel or HTTP session.
bool openEthernet(il::LiveLoopConfig& config, InstrumentState& s) {
    // Fills in the link, the request and the loop's own session, then returns true. On failure it
    // shows the timeout message itself and returns false, so the caller only has to leave.
    auto& st = liveState();
    auto& g = instrumentGlobals();
    const auto address = networkAddress(g.ressource[instrument::kInterfaceEthernet]);
    if (!address) {
        shell::PopupErreur(msg::Timeout);
        return false;
    }
    s.networkAddress = *address;
    const bool pavona = s.pavonaIV != 0;
    if (s.networkFramesAvailable) {
        st.udp = true;
        config.link = il::LiveLink::Udp;
        if (link::openUdpSession(*address, std::uint16_t(st.udpPort), "UDP::" + *address, config.own) < 0 ||
            !config.own) {
            shell::PopupErreur(msg::Timeout);
            return false;
        }
        config.own->setTimeout(500);
        std::array<std::uint8_t, 500> reply{};
        std::size_t received = 0;
        // The positions are asked for once, before the loop takes over the channel. Only the bytes
        // actually received are parsed, not the whole buffer.
        if (config.own->write(std::string_view(pavona ? "/indicsScope" : "/indicScope")) >= 0 &&
            config.own->read(reply, received) >= 0) {
            // A lost reply keeps the positions as they are.
            if (const auto positions = il::parsePositionReply(std::span(reply).first(received), pavona))
                for (std::size_t c = 0; c < 4; ++c)
                    s.verticalPosition[c] = (*positions)[c];
        }
        config.request = pavona ? "/tracesScope?channels=15" : "/tracesScope";
        return true;
    }
    config.link = il::LiveLink::Http;
    const std::string resource = "TCPIP0::" + *address + "::" + text::fmtInt(st.httpPort) + "::SOCKET";
    // Kept as config.reopen as well, so the loop can make a fresh connection later with the same
    // timeout and buffers. The resource string is captured by value because the function outlives
    // openEthernet.
    auto open = [resource]() -> std::unique_ptr<link::Session> {
        std::unique_ptr<link::Session> session;
        if (link::openResource(resource, session, 2000) < 0 || !session) return nullptr;
        session->setTimeout(500);
        session->setBufferSizes(50000, 50000);
        session->setFlushOnAccess(true, true);
        return session;
    };
    config.own = open();
    if (!config.own) {
        shell::PopupErreur(msg::Timeout);
        return false;
    }
    config.reopen = open;
    // Keep-Alive asks the server to leave the connection open for the following requests. The
    // empty line at the end closes the header; without it the server would go on waiting for more.
    config.request = "GET /courbe HTTP/1.1\r\nHost: " + *address + "\r\nConnection: Keep-Alive\r\n\r\n";
    return true;
}

// Step 3 on the other links: the offsets of the channels, and the positions from them.
void readOffsets(link::Session& session, InstrumentState& s) {
    for (int c = 1; c <= std::min(s.channelCount, 4); ++c) {
        // With mask 9 the second channel is numbered 4: c = 1 asks channel 1, c = 2 asks channel
        // 4, and any further c gives 0 and is skipped. With other masks the number is c itself.
        const int channel = s.channelMask == 9 ? (c == 1 ? 1 : c == 2 ? 4 : 0) : c;
        if (!channel) continue;
        const auto reply = query(session, ":VOLT" + text::fmtInt(channel) + ":RANG:OFFS?\r", 50);
        double offset = 0;
        const char* begin = reply.data();
        // std::from_chars does not skip leading blanks or line ends, so a reply that begins with
        // one would otherwise count as no number.
        while (begin < reply.data() + reply.size() && (*begin == ' ' || *begin == '\r' || *begin == '\n'))
            ++begin;
        // Without a readable number the channel keeps its earlier offset and position. Characters
        // after the number, such as the terminator, do not matter.
        if (std::from_chars(begin, reply.data() + reply.size(), offset).ec != std::errc()) continue;
        const auto i = std::size_t(channel - 1);
        s.offset[i] = offset;
        s.offsetMillivolts[i] = offset * 1000;
        s.verticalPosition[i] = positionOfOffset(offset, s.positionUnitsPerDivision, s.voltsPerDivision[i]);
    }
}

} // namespace

// The loop object is the only record of a running view: it is created at the end of startLiveView
// and destroyed in closeSequence.
bool liveViewRunning() {
    return liveState().loop != nullptr;
}

// Checks the instrument's mode, opens the link, builds the window and starts the loop last.
// Returns false if the view could not be opened.
bool startLiveView(int controlPanel) {
    auto& g = instrumentGlobals();
    auto& s = g.SetUp;
    auto& st = liveState();
    // A call while the view is running changes nothing and returns true; a call without a session
    // returns false.
    if (!g.session || st.loop) return st.loop != nullptr;
    auto& session = *g.session;
    const bool ethernet = g.IdRessource == instrument::kInterfaceEthernet;

    // The 805 is not asked for its mode. The others must report a mode containing SCOP or EYE; no
    // answer is treated like a wrong mode.
    if (!isModel805(s)) {
        const auto mode = query(session, "\rDEV:MOD?\r", 20);
        if (mode.find("SCOP") == std::string::npos && mode.find("EYE") == std::string::npos) {
            shell::PopupErreur(msg::ScopeModeRequired);
            return false;
        }
        // A reply starting with '1' means this calculation is on. It is switched off, and the
        // instrument gets a second before the next command; the UI thread waits too.
        if (!s.quillaven && query(session, "CALC:TRAN:FREQ?\r", 20).starts_with('1')) {
            session.write(std::string_view("CALC:TRAN:FREQ 0\r"));
            clock::current().sleep(std::chrono::seconds(1));
        }
    }

    // Set before the link is opened and the settings are copied, because snapshot and
    // closeSequence both choose their path by this flag.
    st.ethernet = ethernet;
    st.udp = false;
    // The frame length feeds the loop's format, the graph's X range, the arrow placement and the
    // thinning step below, so it must be known before all of them.
    st.NbPtsTrame = s.pavonaIV ? 2500 : 500;
    il::LiveLoopConfig config;
    config.format.points = std::size_t(st.NbPtsTrame);
    config.format.littleEndian = s.pavonaIV || s.quillaven;
    config.format.model805 = isModel805(s);
    config.layout = il::httpLayoutFor(s.modelNumber, s.middleGeneration != 0);
    if (ethernet) {
        // At this point no window has been loaded and liveRun is untouched, so a failed link can
        // simply return.
        if (!openEthernet(config, s)) return false;
    } else {
        config.link = il::LiveLink::Visa;
        // The loop borrows the application's session here, while on Ethernet it owns a separate
        // one. This is why closeSequence joins the loop before it uses the session.
        config.visa = &session;
        // Serial transfers get a longer timeout for as long as the view runs; stopLiveView puts
        // 2000 back.
        if (g.IdRessource == instrument::kInterfaceRs232) session.setTimeout(4000);
        if (!s.pavonaIV) readOffsets(session, s);
    }

    s.liveRun = 1;
    if (s.accumulationMode && !ethernet && ui::isPanel(controlPanel))
        ui::setVisible(controlPanel, cp::AccumulationIndicator, true);

    const int main = shell::panelHandle(shell::panel_number::MainPanel);
    const int panel = ui::loadPanel(main, shell::shellState().directory / shell::kResourceFileName,
                                    shell::panel_number::RealTimePanel);
    if (panel <= 0) {
        s.liveRun = 0;
        return false;
    }
    shell::shellState().FenPrinc[shell::panel_number::RealTimePanel] = panel;
    // Must be set before colourMarkers and AjustTrace, since the arrow, the markers and the
    // trigger cursor find their window through liveState().
    st.panel = panel;
    st.controlPanel = controlPanel;
    setupGraph(panel, s);
    // Matched by CtrlMenu(0) in closeSequence, which is likewise skipped on Ethernet.
    if (!ethernet) shell::CtrlMenu(1);
    colourMarkers(panel, s);
    s.livePlotMargin = 0;
    s.liveCursorReadouts = 0;
    s.liveGrid = 1;
    // CorrespondCoul is read from index 1 for the first channel, and its value picks one of the
    // six rows of the base table, so it must lie in 0..5. The fifth shade row is fixed to yellow.
    for (std::size_t c = 0; c < 4; ++c)
        st.CoulDegrad[c] = kCoulDegradBase[std::size_t(st.CorrespondCoul[std::size_t(c + 1)])];
    st.CoulDegrad[4] = kCoulDegradBase[4];

    const int langue = std::clamp(shell::languageState().langue, 0, 4);
    ui::setPanelTitle(panel, std::string(kOscillo[langue]) + " : " + s.identificationText);
    if (ui::isPanel(controlPanel)) {
        const auto r = ui::panelRect(controlPanel);
        // Opens to the right of the Control panel with a gap of 6: a panel at left 10 and 300 wide
        // puts the live window at left 316.
        ui::setPanelPosition(panel, r.top, r.left + r.width + 6);
    }
    // Lays the window out while it is still hidden and gives H_Visu and L_Visu their first values,
    // which the arrow placement needs.
    AjustTrace(panel, int(Event::PanelSize), nullptr, 0, 0);
    ui::displayPanel(panel);

    if (!ethernet) {
        // The step that thins the record down to about one frame: 10000 points with a frame of 500
        // gives 20, so the limits sent are 0,9999,20. A record shorter than a frame would give 0
        // and is raised to 1.
        const int n = std::max(1, s.recordLength / st.NbPtsTrame);
        session.write(":FORM:DATA INT;DINT OFF\rTRAC:LIM 0," + text::fmtInt(s.recordLength - 1) + "," +
                      text::fmtInt(n) + "\r");
    }
    ui::setActivePanel(panel);
    if (ui::isPanel(controlPanel)) {
        ui::setLabel(controlPanel, cp::LiveButton, "__Trace    <<");
        ui::setDimmed(controlPanel, cp::XYSwitch, false);
        if (s.xyOn) {
            ui::setDimmed(controlPanel, cp::XChannel, false);
            ui::setDimmed(controlPanel, cp::YChannel, false);
        }
    }

    // Both callbacks keep this number by value and only post to the UI thread, where takeFrame and
    // linkLost compare it with the current one.
    const unsigned generation = ++st.generation;
    config.notify = [generation] { ui::postToUi([generation] { takeFrame(generation); }); };
    config.lost = [generation](il::LiveLoss loss) {
        ui::postToUi([generation, loss] { linkLost(generation, loss); });
    };
    // The loop is stored, and the generation raised, before start(), so everything the posted
    // callbacks test is in place when the first notice arrives. config has been moved from and
    // must not be used afterwards.
    st.loop = std::make_unique<il::LiveLoop>(std::move(config), snapshot());
    st.loop->start();
    return true;
}

// Ends the view and returns the Control panel to its idle state. The close sequence runs first, so
// the loop has ended before the session's timeout is changed. The panel may already be gone; its
// controls are then skipped.
void stopLiveView(int controlPanel) {
    auto& s = setUp();
    AjustTrace(liveState().panel, int(Event::Close), nullptr, 0, 0);
    if (ui::isPanel(controlPanel)) {
        ui::setLabel(controlPanel, cp::LiveButton, "__Trace    >>");
        // The switch and s.xyOn are cleared together, so the next start begins in the normal time
        // display.
        ui::setValue(controlPanel, cp::XYSwitch, 0);
        for (int c : {cp::XYSwitch, cp::XChannel, cp::YChannel})
            ui::setDimmed(controlPanel, c, true);
        ui::setVisible(controlPanel, cp::AccumulationIndicator, false);
    }
    s.xyOn = 0;
    PositionTrigger();
    auto& g = instrumentGlobals();
    if (g.session && g.IdRessource == instrument::kInterfaceRs232) g.session->setTimeout(2000);
}

namespace {

// The close sequence: the loop stops and is joined before the session is used again.
void closeSequence() {
    auto& st = liveState();
    auto& g = instrumentGlobals();
    auto& s = g.SetUp;
    ui::WaitCursor wait;
    s.liveRun = 0;
    instrument::DialCom::clear();
    ++st.generation; // frames still queued for the window are dropped
    if (st.loop) {
        // stop() must come before the flush and the commands below: on VISA links the loop reads
        // from the same session and would compete for the replies.
        st.loop->stop();
        st.loop.reset(); // closes the UDP channel or the HTTP session
    }
    if (st.ethernet) {
        s.verticalPosition.fill(1000);
    } else if (g.session) {
        // Remains of a trace still waiting in the input would otherwise be read as the answer to
        // the next query.
        g.session->flush(link::kFlushAllInput);
        g.session->setTimeout(2000);
        // Undoes the thinning set at the start: the whole record again, with step 1.
        g.session->write("TRAC:LIM 0," + text::fmtInt(s.recordLength - 1) + ",1\r");
        if (g.session->interfaceType() == link::InterfaceType::Serial)
            g.session->setSerialEndIn(link::SerialEndIn::TermChar);
        shell::CtrlMenu(0);
    }
    if (st.panel) ui::discardPanel(st.panel);
    shell::shellState().FenPrinc[shell::panel_number::RealTimePanel] = 0;
    // Cleared only if the live window was the active one, so another active window keeps its
    // state.
    if (shell::shellState().grafic == shell::kLiveWindowActive) shell::shellState().grafic = shell::kNoGraph;
    // The plot handles belong to the discarded graph and are cleared with the panel; a zero panel
    // makes the marker, arrow and read-out functions return early.
    st.panel = 0;
    st.HandleVoie = {};
    st.accumulationPlot = st.accumulationGrid = 0;
    st.lastRelease.reset();
}

// Lays the window out for its present size. It is also called directly through AjustTrace after a
// change of margin, so it must work without a real resize.
void sizeEvent(int panel) {
    auto& st = liveState();
    auto* g = ui::graphModel(panel, rt::Graph);
    if (!g) return;
    const auto& s = setUp();
    // Room for the trigger and the two read-out cursors, the largest count liveDeltaCursors sets.
    // Their positions are saved before the graph changes size and put back afterwards.
    std::array<graph::GraphPoint, 3> cursors{};
    const int count = g->cursorCount();
    for (int i = 1; i <= count; ++i)
        cursors[std::size_t(i - 1)] = g->cursorPosition(i);
    const auto r = ui::panelRect(panel);
    st.H_Visu = r.height - 15;
    // For a window 600 wide with the margin of 130, L_Visu is 447 and the graph control is 475
    // wide; without the margin they are 577 and 605.
    st.L_Visu = r.width - s.livePlotMargin - 23;
    auto gr = ui::controlRect(panel, rt::Graph);
    gr.height = r.height + 3;
    gr.width = r.width - s.livePlotMargin + 5;
    ui::setControlRect(panel, rt::Graph, gr);
    ui::setControlLeft(panel, rt::ControlButton, r.width - 19);
    for (int i = 1; i <= count; ++i)
        g->setCursorPosition(i, cursors[std::size_t(i - 1)].x, cursors[std::size_t(i - 1)].y);
    // Needs the new H_Visu and L_Visu, so it follows them. Cursor 1 ends where the trigger
    // settings put it, not at its saved position.
    PositionTrigger();
    AfficheRepere();
    // The handles are cleared together with the plots, so none is left referring to a deleted
    // plot.
    g->deleteAllPlots();
    st.HandleVoie = {};
    st.accumulationPlot = st.accumulationGrid = 0;
}

// The graph windows' pop-up menu, without the items that do not apply to the live window.
void contextMenu(int panel, int top, int left) {
    const int menu = shell::shellState().menu3;
    if (menu <= 0) return;
    std::vector<int> dimmed{6, 9, 10};
    // Item 8 is also unavailable in XY mode.
    if (setUp().xyOn) dimmed.push_back(8);
    for (int item : dimmed)
        ui::setMenuItemDimmed(menu, item, true);
    ui::runPopupMenu(menu, shell::layout::kContextMenu, panel, top, left);
    // The menu is shared with the other graph windows, so all the items are enabled again once the
    // pop-up returns, item 8 included even if it was not dimmed.
    for (int item : {6, 8, 9, 10})
        ui::setMenuItemDimmed(menu, item, false);
}

} // namespace

// Callback of the live window, which other functions also call directly: with PanelSize to redo
// the layout and with Close to end the view.
int AjustTrace(int panel, int event, void*, int eventData1, int eventData2) {
    auto& sh = shell::shellState();
    switch (Event(event)) {
    case Event::GotFocus:
        ui::setTitleBarColours(panel, sh.color[shell::colour_entry::Background], 0xFFFFFF);
        // The Control panel is brought forward first and the live window after it, so the live
        // window ends up in front.
        if (const int cpanel = shell::panelHandle(shell::panel_number::ControlPanel))
            ui::setPanelZOrder(cpanel, 0);
        ui::setPanelZOrder(panel, 0);
        sh.grafic = shell::kLiveWindowActive;
        break;
    case Event::LostFocus:
        ui::setTitleBarColours(panel, sh.CouleurFond, 0x000000);
        break;
    case Event::Close:
        closeSequence();
        break;
    case Event::PanelSize:
        sizeEvent(panel);
        break;
    case Event::PanelMove: {
        auto r = ui::panelRect(panel);
        ui::setPanelPosition(panel, std::max(r.top, 132), r.left <= 2 ? 3 : r.left);
        break;
    }
    case Event::RightClickUp:
        contextMenu(panel, eventData1, eventData2);
        break;
    default:
        break;
    }
    return 0;
}

// The channel counts from 0. A number outside 0 to 3 leaves the markers alone, but the loop still
// gets the current settings.
void channelChanged(int channel) {
    auto& st = liveState();
    const auto& s = setUp();
    if (st.panel && channel >= 0 && channel < 4) {
        ui::setVisible(st.panel, rt::FirstGroundMarker + channel, s.channelOn[std::size_t(channel)] != 0);
        AfficheRepere();
    }
    refreshLoopSettings();
}

void persistenceChanged() {
    refreshLoopSettings();
}

void xyChanged() {
    auto& st = liveState();
    const auto& s = setUp();
    if (auto* g = st.panel ? ui::graphModel(st.panel, rt::Graph) : nullptr) {
        // The old plots were drawn against the other X scale, so they are removed before the range
        // changes.
        g->deleteAllPlots();
        st.HandleVoie = {};
        // In XY mode the horizontal axis carries a channel's screen codes, the same range as Y;
        // otherwise it counts the points of a frame.
        if (s.xyOn)
            g->setAxisRange(graph::AxisId::X, il::kCodeBottom, il::kCodeTop);
        else
            g->setAxisRange(graph::AxisId::X, 0, st.NbPtsTrame);
        // X markers make sense only in XY mode and only for channels that are on, while the
        // trigger arrow is shown only outside it.
        for (int c = 0; c < 4; ++c)
            ui::setVisible(st.panel, rt::FirstXMarker + c, s.xyOn && s.channelOn[std::size_t(c)]);
        ui::setVisible(st.panel, rt::TriggerArrow, !s.xyOn);
        AfficheRepere();
        if (!s.xyOn) PositionTrigger();
    }
    refreshLoopSettings();
}

void triggerArrowColour(int colour) {
    if (const int panel = liveState().panel) ui::setTextColour(panel, rt::TriggerArrow, colour);
}

} // namespace vk::control::live
