/*
 * Opens recordings in recorder windows and steps through the dated recordings of a folder.
 * OuvertureEnregistreur checks and decodes the file, then takes a new window or empties the active
 * recorder window, and fills title, times, pages and traces. It leaves the folder and start time
 * in the panel, and NavigFichier reads them back to list the folder, find the neighbours and show
 * the position. The two call each other: a Previous or Next press opens the neighbour, and opening
 * a dated recording calls NavigFichier with ShowNavigation, which opens nothing, so the exchange
 * ends there.
 */
#include "files/error_numbers.h"
#include "files/files_state.h"
#include "files/recorder_file.h"
#include "files/recorder_view.h"
#include "platform/bytes/byte_reader.h"
#include "platform/graph/graph_model.h"
#include "platform/text/nocase.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/display/display_commands.h"
#include "shell/display_ui/display_ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/trace_opener.h"
#include "shell/opener/trace_window.h"
#include "shell/opener/window_glue.h"
#include "shell/opener/window_openers.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/local_text.h"
#include "shell/units/dates.h"
#include "shell/windows_files/backing_files.h"

#include <algorithm>
#include <fmt/format.h>
#include <system_error>

namespace vk::shell {

namespace fs = std::filesystem;
using namespace opener;
namespace rw = recorder_window;

namespace {

constexpr std::size_t kMaxListedRecordings = 200;
constexpr int kRaisedButtonsTop = 125;
constexpr int kRaisedPositionTop = 160;
constexpr double kPageLineTop = 100;
constexpr double kPageLineBottom = -100;
constexpr double kPageNumberY = 90;
constexpr double kPageNumberShift = 10;
constexpr int kRecorderSlots = 5;

const LocalText barre_fichier{{"Fichier", "File", "Datei", "Archivo", "File"}};

// Gives 0 both when the header holds no date and when the date cannot be converted; the opener
// takes 0 as undated and does not show the navigation.
std::int32_t startTimeOf(std::span<const std::uint8_t> head) {
    const auto d = files::recordingDate(head);
    if (!d) return 0;
    return units::ConversionDate01011970(d->year, d->month, d->day, d->hour, d->minute, d->second)
        .value_or(0);
}

RecorderTimeRecord toRecord(const files::RecorderTime& t) {
    RecorderTimeRecord r;
    r.startTime = static_cast<std::uint32_t>(t.startTime);
    r.blockEndTime = static_cast<std::uint32_t>(t.blockTime);
    r.thirdTime = static_cast<std::uint32_t>(t.thirdTime);
    r.totalSamples = t.sampleTotal;
    r.samplesPerBlock = t.blockLength;
    r.further = t.further;
    return r;
}

// Empties the recorder window w for the next recording (its title back to the first part).
void emptyRecorderWindow(int w) {
    auto& W = shellState().Info[static_cast<std::size_t>(w)];
    std::error_code ec;
    // The error code overload keeps a backing file that cannot be removed from throwing; the
    // result is ignored.
    fs::remove(backingFilePath(w, 0), ec);
    // The opener appends " : " and the file name to whatever title it finds, so without this cut
    // the names would pile up as the user navigates.
    ui::setPanelTitle(W.panel, files::recorderBaseTitle(ui::panelTitle(W.panel)));
    graph::GraphModel* g = ui::graphModel(W.panel, graph_window::Graph);
    if (g) g->deleteAllPlots();
    for (int t = 0; t < kRecorderSlots; ++t) {
        auto& trace = files::filesState().waveInfo.at(w, t);
        // The point spacing is carried over the reset on purpose; the rest of the trace goes back
        // to its defaults.
        const double spp = trace.descriptor.secondsPerPoint;
        trace = files::Trace{};
        trace.descriptor.secondsPerPoint = spp;
        ui::setVisible(W.panel, graph_window::FirstMarker + t, false);
        auto& legend = W.legendText[static_cast<std::size_t>(t)];
        auto& comment = W.commentIndicator[static_cast<std::size_t>(t)];
        if (legend) ui::discardControl(W.panel, legend);
        if (comment) ui::discardControl(W.panel, comment);
        // 0 means no control here, so clearing the handles keeps a later pass from discarding the
        // same control twice.
        legend = 0;
        comment = 0;
    }
    // The opener adds to this list with push_back, so times left here would mix with those of the
    // next recording.
    W.recorderTimes.clear();
}

void drawPages(int w, int pages, std::int32_t blockLength) {
    auto& W = shellState().Info[static_cast<std::size_t>(w)];
    graph::GraphModel* g = ui::graphModel(W.panel, graph_window::Graph);
    if (!g || pages == 0) return;
    if (W.zoomLabel) ui::setVisible(W.panel, W.zoomLabel, false);
    graph::TextStyle style;
    style.colour = opener::kBlack;
    style.fontFamily = "NIAppMetaFont";
    // Page p starts at p * blockLength: with blocks of 1000 samples, lines stand at 0, 1000 and
    // 2000, and the numbers 1, 2 and 3 at 10, 1010 and 2010. Drawing is delayed until the single
    // refresh after the loop.
    for (int p = 0; p < pages; ++p) {
        const double x = static_cast<double>(p) * blockLength;
        g->plotLine(x, kPageLineBottom, x, kPageLineTop, opener::kBlack, graph::Redraw::Delayed);
        g->plotText(x + kPageNumberShift, kPageNumberY, fmt::format("{}", p + 1), style,
                    graph::Redraw::Delayed);
    }
    g->refresh();
}

void zoomOut() {
    GestionAffichage(0, display::command::ZoomOut, nullptr, panelHandle(panel_number::MainPanel));
}

bool isTransferFile(const fs::path& path) {
    return text::containsNoCase(path.string(), kTransferFile);
}

// One stop of the navigation. The start time is both the sort key and the value matched against
// the panel's StartTime.
struct Listed {
    fs::path path;
    std::uint32_t start = 0;
};

// The folder's recordings (the first 200 by name) in start-time order, with their start times.
std::vector<Listed> listRecordings(const fs::path& folder) {
    std::vector<fs::path> names;
    std::error_code ec;
    // The error code forms are used so that a folder that cannot be read gives an empty list
    // instead of an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto ext = it->path().extension().string();
        if (text::equalsNoCase(ext, ".rec") && it->is_regular_file(ec)) names.push_back(it->path());
    }
    // Directory order is unspecified, so sorting by name makes the cut at the limit repeatable.
    // The stable sort further down then keeps name order among equal start times.
    std::sort(names.begin(), names.end());
    std::vector<Listed> out;
    for (const auto& p : names) {
        if (out.size() == kMaxListedRecordings) break;
        std::string head;
        // Files too short for a full header are passed over and do not count towards the limit, as
        // the test above counts accepted recordings.
        if (!readHead(p, files::kRecPeekBytes, head) || head.size() < files::kRecPeekBytes) continue;
        if (!files::isNavigableRecording(vk::bytes::asBytes(head))) continue;
        out.push_back({p, static_cast<std::uint32_t>(startTimeOf(vk::bytes::asBytes(head)))});
    }
    // Numbered in the order the navigation steps through them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Listed& a, const Listed& b) { return a.start < b.start; });
    return out;
}

} // namespace

// With navigate 0 a new window is opened; otherwise the active window is reused if it is a
// recorder window. A nonzero userFlag passes the path to MemoFichier once the recording is shown.
void OuvertureEnregistreur(const fs::path& path, int userFlag, int navigate) {
    auto& sh = shellState();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        PopupErreur(files::err::NoFile);
        return;
    }
    std::string head;
    if (!readHead(path, files::kRecPeekBytes, head) || head.size() < files::kRecPeekBytes) {
        PopupErreur(files::err::InvalidFormat);
        return;
    }
    const auto size = fs::file_size(path, ec);
    const int kind = files::recorderKind(vk::bytes::asBytes(head), ec ? 0 : size);
    // The date is read for the Frames kind alone; other kinds keep 0 and so get no navigation.
    const std::int32_t start =
        kind == files::recorder_kind::Frames ? startTimeOf(vk::bytes::asBytes(head)) : 0;

    ui::WaitCursor wait;
    // The whole recording is decoded before any window changes.
    files::RecordingResult decoded = files::dvDRL9676_FileRecToGraph(path, kind, start);
    if (!decoded.ok()) {
        wait.release();
        PopupErreur(decoded.error);
        return;
    }
    files::Recording& rec = decoded.recording;

    int w = sh.grafic;
    if (navigate == 0 || !isGraphWindow(w) || sh.Info[static_cast<std::size_t>(w)].kind != kRecorderKind) {
        w = newWindow();
        if (w < 0) return;
        sh.Info[static_cast<std::size_t>(w)].kind = kRecorderKind;
    } else {
        emptyRecorderWindow(w);
    }
    auto& W = sh.Info[static_cast<std::size_t>(w)];
    const int panel = W.panel;
    // Must be set before NavigFichier runs below, which reads it to find this recording in the
    // folder. After a step it also shows whether the neighbour was really opened.
    ui::setValue(panel, rw::StartTime, kind == files::recorder_kind::Frames ? start : 0);

    for (const auto& t : rec.times)
        W.recorderTimes.push_back(toRecord(t));

    if (isTransferFile(path)) {
        // An empty folder makes NavigFichier work with an empty list, so a transfer file has no
        // neighbours.
        ui::setValue(panel, rw::Folder, std::string());
    } else {
        // "Graph 2" becomes "Graph 2 : run.rec"; the save panel takes its default file name from
        // the part after ": ".
        const std::string title = fmt::format("{} : {}", ui::panelTitle(panel), path.filename().string());
        ui::setPanelTitle(panel, title);
        setSelectorTitle(w, title);
        ui::setValue(panel, rw::Folder, path.parent_path().string());
        if (kind == files::recorder_kind::Frames && start != 0)
            NavigFichier(panel, rw::ShowNavigation, ui::Event::Commit, 0, 0);
    }
    // A failed copy is reported but does not stop the display, since the decoded traces are
    // already in memory.
    if (!files::writeBackingFile(path, w, 0, files::kRecMaxFileBytes)) PopupErreur(kWriteError);

    const std::int32_t blockLength = rec.times.empty() ? 0 : rec.times.front().blockLength;
    const files::RecorderLayout layout = files::recorderLayout(kind, blockLength);
    W.zoom = layout.zoom;
    if (layout.raiseNavigation) {
        ui::setControlTop(panel, rw::Previous, kRaisedButtonsTop);
        ui::setControlTop(panel, rw::Next, kRaisedButtonsTop);
        ui::setControlTop(panel, rw::Position, kRaisedPositionTop);
    }
    ui::setValue(panel, sh.GRAPH_SCROLL, 0);
    zoomOut();
    drawPages(w, layout.pages, blockLength);

    int largest = 0;
    for (int t = 0; t < kRecorderSlots; ++t) {
        files::Trace& trace = rec.traces[static_cast<std::size_t>(t)];
        // A zero secondsPerDivision marks a channel that the recording does not hold; its slot is
        // left alone.
        if (trace.descriptor.secondsPerDivision == 0) continue;
        const int colour = sh.color[static_cast<std::size_t>(t)];
        trace.descriptor.plotHandle = files::plotTrace(panel, trace, colour);
        placeLayerMarker(panel, t, trace.descriptor.position, colour);
        largest = std::max(largest, trace.descriptor.pointCount);
        // The trace is moved out here, so plotting, the marker and the point count have to come
        // first.
        files::filesState().waveInfo.at(w, t) = std::move(trace);
    }
    refreshLegend(w);
    // Zooms out until the longest trace fits in 1000 / zoom points: 4000 points at zoom 0.5 exceed
    // 2000, while at 0.25 the limit is 4000 and the loop stops. The guard ends it after 64 steps
    // should the zoom stop shrinking.
    for (int guard = 0; guard < 64 && largest > 1000.0 / W.zoom; ++guard)
        zoomOut();
    if (userFlag) files::MemoFichier(path);
    refreshReadouts(panel);
}

int NavigFichier(int panel, int control, ui::Event event, int, int) {
    if (event != ui::Event::Commit) return 0;
    // ShowNavigation reveals the buttons and goes on to refresh the position text; controls other
    // than these three are ignored.
    if (control == rw::ShowNavigation) {
        for (int c : {rw::Previous, rw::Next, rw::Position})
            ui::setVisible(panel, c, true);
    } else if (control != rw::Previous && control != rw::Next) {
        return 0;
    }
    const fs::path folder = ui::stringValue(panel, rw::Folder);
    const auto current = static_cast<std::uint32_t>(ui::intValue(panel, rw::StartTime));
    const std::vector<Listed> files = folder.empty() ? std::vector<Listed>{} : listRecordings(folder);
    std::vector<std::uint32_t> starts;
    for (const auto& f : files)
        starts.push_back(f.start);
    // The local variable files does not hide the namespace here, because lookup of a name before
    // :: skips variables. The starts are in ascending order, as listRecordings returns them.
    const files::Neighbours n = files::chooseNeighbours(starts, current);
    int index = n.current;
    if (files.size() > 1 && control != rw::ShowNavigation) {
        const auto target = control == rw::Previous ? n.previous : n.next;
        // The recording is replaced in the window whose button was pressed.
        if (const int w = windowIndexOfPanel(panel); w >= 0) shellState().grafic = w;
        if (target) {
            // This call rewrites the panel's StartTime and Position, so the values read above are
            // stale afterwards; the start time is read again below.
            OuvertureEnregistreur(files[static_cast<std::size_t>(*target)].path, 1, 1);
            // The window keeps its recording when the neighbour cannot be read.
            const auto now = static_cast<std::uint32_t>(ui::intValue(panel, rw::StartTime));
            if (now == files[static_cast<std::size_t>(*target)].start) index = *target;
        }
    }
    // The index counts from 0 and the display from 1: index 2 of 12 files reads "3 / 12".
    ui::setValue(panel, rw::Position,
                 fmt::format("{} : {} / {}", barre_fichier.shown(), index + 1, files.size()));
    return 0;
}

} // namespace vk::shell
