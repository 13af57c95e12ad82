// Opening trace files into graph windows: window and slot choice, plot, descriptor, backing file,
// position marker, recent files, and what a file that cannot be opened leaves behind.
#include "files/fixtures.h"
#include "files/trace_file.h"
#include "files/trace_placement.h"
#include "open_fixture.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/opener/trace_opener.h"
#include "shell/windows_files/backing_files.h"

#include <cmath>

namespace vk::files::test {
namespace {

using shell::graph_window::FirstMarker;
using shell::graph_window::Graph;

std::vector<std::uint32_t> rampWords(std::size_t n) {
    std::vector<std::uint32_t> w(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = 0x80000u + static_cast<std::uint32_t>(i % 200) * 1311u;
    return w;
}

std::string readTraceText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class OpenTrace : public OpenerTest {
protected:
    // A 10034-byte ScpiTraceFile: 2500 points, 1 V per division, `offset` position units.
    fs::path scpiTrace(const std::string& name, double offset = 0) {
        Header h;
        h.offset = offset;
        return write(name, scpiFile(h, rampWords(2500)));
    }
    graph::GraphModel* graphOf(int w) { return ui::graphModel(panelOf(w), Graph); }
};

TEST_F(OpenTrace, CurrentFamilyTraceFillsTheActiveWindow) {
    ASSERT_TRUE(started_);
    ASSERT_EQ(sh().nb_panel, 1);
    const auto path = scpiTrace("scope.trc", 44); // two divisions up
    EXPECT_EQ(SelectionFichier(path), 0);
    EXPECT_TRUE(errors_.empty());
    ASSERT_EQ(sh().nb_panel, 1);

    const Trace& t = st().waveInfo.at(0, 0);
    EXPECT_TRUE(t.inUse());
    EXPECT_EQ(t.descriptor.pointCount, 2500);
    EXPECT_EQ(t.descriptor.kindFlag, kind_flag::Doubles);
    EXPECT_EQ(t.descriptor.position, 175);
    EXPECT_EQ(t.descriptor.unit, "V");
    const auto& samples = std::get<DoubleSamples>(t.samples);
    ASSERT_EQ(samples.size(), 2500u);
    EXPECT_NEAR(samples[3], 3 * 1311 / 1310.72, 1e-9);

    // One plot of the samples against the index, in the colour of slot 0.
    const graph::Plot* plot = graphOf(0)->plot(t.descriptor.plotHandle);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->kind, graph::PlotKind::Waveform);
    EXPECT_EQ(plot->pointCount(), 2500u);
    EXPECT_EQ(plot->style.colour, static_cast<graph::Colour>(sh().color[0]));
    EXPECT_EQ(plot->style.pointStyle, graph::PointStyle::None);
    EXPECT_DOUBLE_EQ(plot->yAt(3), samples[3]);
    EXPECT_DOUBLE_EQ(plot->xAt(3), 3.0);

    // The backing file: a copy in the private work folder.
    const fs::path backing = paths::workFolder() / "____F00_.tmp";
    EXPECT_EQ(readTraceText(backing), readTraceText(path));

    // The marker of slot 0 (control 3) at (225 - 175) x (H - 20) / 200 + 2.
    const int h = ui::controlRect(panelOf(0), Graph).height;
    EXPECT_TRUE(ui::isVisible(panelOf(0), FirstMarker));
    EXPECT_EQ(ui::controlRect(panelOf(0), FirstMarker).top, static_cast<int>(50.0 * (h - 20) / 200 + 2));
    EXPECT_EQ(ui::textColour(panelOf(0), FirstMarker), sh().color[0]);

    // The recent-file list and its ring on the File tab.
    EXPECT_EQ(st().nom[0], "__1 " + path.string());
    const int tab = sh().PanelTab[shell::tab_page::File];
    ASSERT_EQ(ui::itemCount(tab, shell::file_tab::Recent), 1);
    EXPECT_EQ(ui::itemLabel(tab, shell::file_tab::Recent, 0), "__1 " + path.string());
    EXPECT_EQ(st().idxEx, 0);
}

TEST_F(OpenTrace, WindowAndSlotChoice) {
    ASSERT_TRUE(started_);
    const auto path = scpiTrace("same.trc");
    // The same file five times: five traces, five backing files.
    for (int k = 0; k < 5; ++k)
        OuvertureFichier(path, 0);
    ASSERT_EQ(sh().nb_panel, 1);
    for (int t = 0; t < 5; ++t) {
        EXPECT_TRUE(st().waveInfo.at(0, t).inUse()) << t;
        EXPECT_TRUE(fs::exists(shell::backingFilePath(0, t))) << t;
        EXPECT_EQ(graphOf(0)->plot(st().waveInfo.at(0, t).descriptor.plotHandle)->style.colour,
                  static_cast<graph::Colour>(sh().color[static_cast<std::size_t>(t)]));
    }
    EXPECT_EQ(graphOf(0)->plots().size(), 5u);
    EXPECT_TRUE(st().nom[0].empty()) << "files of the program's own stay out of the recent list";

    // A sixth trace makes a new window.
    OuvertureFichier(path, 0);
    ASSERT_EQ(sh().nb_panel, 2);
    EXPECT_EQ(sh().grafic, 1);
    EXPECT_TRUE(st().waveInfo.at(1, 0).inUse());
    EXPECT_FALSE(st().waveInfo.at(1, 1).inUse());

    // A result window holding a trace is not used ...
    sh().Info[1].kind = 20;
    OuvertureFichier(path, 0);
    ASSERT_EQ(sh().nb_panel, 3);
    EXPECT_EQ(sh().Info[1].kind, 20);
    EXPECT_EQ(sh().grafic, 2);

    // ... an empty one becomes a time-domain window.
    sh().Info[2].kind = 21;
    st().waveInfo.clearWindow(2);
    OuvertureFichier(path, 0);
    EXPECT_EQ(sh().nb_panel, 3);
    EXPECT_EQ(sh().Info[2].kind, 0);
    EXPECT_TRUE(st().waveInfo.at(2, 0).inUse());

    // With the Control panel active, a new window.
    sh().grafic = shell::kControlPanelActive;
    OuvertureFichier(path, 0);
    EXPECT_EQ(sh().nb_panel, 4);
    EXPECT_TRUE(st().waveInfo.at(3, 0).inUse());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(OpenTrace, TwelfthWindowIsTheLast) {
    ASSERT_TRUE(started_);
    const auto path = scpiTrace("a.trc");
    while (sh().nb_panel < 11)
        shell::CmdFileNew();
    auto fill = [&](int w) {
        for (int t = 0; t < kSlotCount; ++t)
            st().waveInfo.at(w, t).descriptor.plotHandle = 1000 + t;
    };
    fill(sh().grafic);
    OuvertureFichier(path, 1);
    ASSERT_EQ(sh().nb_panel, 12);
    EXPECT_TRUE(st().waveInfo.at(11, 0).inUse());
    EXPECT_TRUE(errors_.empty());

    // All twelve open and the active one full: message 1, nothing changes.
    fill(11);
    st().MemoChannel = 3;
    const auto before = st().waveInfo.window(11);
    OuvertureFichier(path, 1);
    EXPECT_EQ(errorNumbers(), std::vector<int>{1});
    EXPECT_EQ(sh().nb_panel, 12);
    EXPECT_EQ(st().MemoChannel, 0);
    for (int t = 0; t < kSlotCount; ++t)
        EXPECT_EQ(st().waveInfo.at(11, t).descriptor, before[static_cast<std::size_t>(t)].descriptor);
}

// Files that cannot be shown: the message, and no slot, plot, backing file or recent entry.
TEST_F(OpenTrace, RefusedFilesLeaveNothingBehind) {
    ASSERT_TRUE(started_);
    Header badRange;
    badRange.range = 16;
    Header good;
    // Multi-channel files are known by the ".trc" in their header (here in the comment).
    Bytes truncatedMulti = multiFile("run.trc", 0b0001, {channelRecord(good, {})});
    truncatedMulti.resize(truncatedMulti.size() - 4);
    struct Case {
        const char* what;
        std::string name;
        std::optional<Bytes> bytes; // nothing: the file does not exist
        int userFlag;
        int error;
    };
    const std::vector<Case> cases{
        {"range index outside its table", "range.trc", scpiFile(badRange, rampWords(2500)), 1, 7},
        {"truncated channel record", "short.trc", truncatedMulti, 1, 7},
        {"multi-channel file without channels", "empty.trc", multiFile("run.trc", 0, {}), 1, 36},
        {"KT6333 record cut short", "cut.dat", Bytes{'x', 'K', 'T', '6', '3', '3', '3', '_', 'T', 'R', 'C'},
         1, 7},
        {"missing file chosen by the user", "gone.trc", std::nullopt, 1, 18},
        {"missing file of the program's own", "gone.trc", std::nullopt, 0, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors_.clear();
        const fs::path path = c.bytes ? write(c.name, *c.bytes) : dir_ / c.name;
        st().MemoChannel = 1;
        OuvertureFichier(path, c.userFlag);
        EXPECT_EQ(errorNumbers(), std::vector<int>{c.error});
        EXPECT_EQ(sh().nb_panel, 1);
        EXPECT_FALSE(st().waveInfo.at(0, 0).inUse());
        EXPECT_TRUE(graphOf(0)->plots().empty());
        EXPECT_FALSE(fs::exists(shell::backingFilePath(0, 0)));
        EXPECT_TRUE(st().nom[0].empty());
        EXPECT_EQ(st().MemoChannel, 0);
        EXPECT_FALSE(ui::waitCursorShown());
    }
}

TEST_F(OpenTrace, OlderFamilyTraceOpens) {
    ASSERT_TRUE(started_);
    std::string file = "KT7833*4*9*187*1000#";
    file += std::string("\x7f\x80\x7e\xff", 4);
    const auto path = write("kt7833.dat", Bytes(file.begin(), file.end()));
    OuvertureFichier(path, 1);
    EXPECT_TRUE(errors_.empty());
    const Trace& t = st().waveInfo.at(0, 0);
    ASSERT_TRUE(t.inUse());
    EXPECT_EQ(std::get<Int16Samples>(t.samples), (Int16Samples{0, 1, -1, 128}));
    EXPECT_DOUBLE_EQ(t.descriptor.secondsPerDivision, kSampleIndexAxis);
    EXPECT_EQ(readTraceText(shell::backingFilePath(0, 0)), file);
    EXPECT_EQ(st().nom[0], "__1 " + path.string());
}

// A valid file followed by more bytes than any trace file holds: the trace opens from the bytes
// its format allows, and the backing copy stops there too (the file is sparse: nothing large is
// written to disk).
TEST_F(OpenTrace, SurplusPastTheLongestTraceFileIsNeitherReadNorCopied) {
    ASSERT_TRUE(started_);
    Header good;
    const fs::path path = write("long.trc", multiFile("run.trc", 0b0001, {channelRecord(good, {})}));
    const std::uintmax_t huge = kMaxTraceFileBytes + (1u << 20);
    fs::resize_file(path, huge);
    OuvertureFichier(path, 1);
    EXPECT_TRUE(errors_.empty());
    ASSERT_TRUE(st().waveInfo.at(0, 0).inUse());
    const fs::path backing = shell::backingFilePath(0, 0);
    ASSERT_TRUE(fs::exists(backing));
    EXPECT_EQ(fs::file_size(backing), kMaxTraceFileBytes);
    EXPECT_EQ(readTraceText(backing), readTraceText(path).substr(0, kMaxTraceFileBytes));
    EXPECT_EQ(traceFileByteLimit(DecoderChoice{TraceDecoder::KT5833}), kOlderFamilyReadBytes);
}

TEST_F(OpenTrace, BackingFileThatCannotBeWrittenRefusesTheTrace) {
    ASSERT_TRUE(started_);
    fs::create_directory(shell::backingFilePath(0, 0)); // nothing can be renamed over it
    OuvertureFichier(scpiTrace("a.trc"), 1);
    EXPECT_EQ(errorNumbers(), std::vector<int>{24});
    EXPECT_FALSE(st().waveInfo.at(0, 0).inUse());
    EXPECT_TRUE(graphOf(0)->plots().empty());
    EXPECT_TRUE(st().nom[0].empty());
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(paths::workFolder()))
        left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"____F00_.tmp"}) << "no temporary left behind";
}

TEST_F(OpenTrace, MarkerOutOfReachResetsThePosition) {
    ASSERT_TRUE(started_);
    // Far below the graph: pinned to the lower edge with the trace number as its text.
    OuvertureFichier(scpiTrace("low.trc", -22 * 40), 0);
    const int h = ui::controlRect(panelOf(0), Graph).height;
    EXPECT_EQ(ui::controlRect(panelOf(0), FirstMarker).top, h - 16);
    EXPECT_EQ(ui::stringValue(panelOf(0), FirstMarker), "1 >");
    // So far below that the marker cannot be placed: position 125, no marker.
    OuvertureFichier(scpiTrace("lower.trc", -22.0 * 200000), 0);
    EXPECT_EQ(st().waveInfo.at(0, 1).descriptor.position, 125);
    EXPECT_FALSE(ui::isVisible(panelOf(0), FirstMarker + 1));
}

TEST_F(OpenTrace, RecentFilesMoveUpWithoutDuplicates) {
    ASSERT_TRUE(started_);
    std::vector<std::string> paths;
    for (int k = 0; k < 9; ++k)
        paths.push_back("/data/run" + std::to_string(k) + ".trc");
    for (const auto& p : paths)
        MemoFichier(p);
    // Eight entries, newest first; the oldest dropped out.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(st().nom[static_cast<std::size_t>(k)], "__" + std::to_string(k + 1) + " " + paths[8 - k]);
    // The third one again, spelled in capitals: it moves to the top, the two above move down.
    MemoFichier("/DATA/RUN6.TRC");
    EXPECT_EQ(st().nom[0], "__1 /DATA/RUN6.TRC");
    EXPECT_EQ(st().nom[1], "__2 " + paths[8]);
    EXPECT_EQ(st().nom[2], "__3 " + paths[7]);
    EXPECT_EQ(st().nom[3], "__4 " + paths[5]);
    EXPECT_EQ(st().nom[7], "__8 " + paths[1]);

    const int tab = sh().PanelTab[shell::tab_page::File];
    ASSERT_EQ(ui::itemCount(tab, shell::file_tab::Recent), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(ui::itemLabel(tab, shell::file_tab::Recent, k), st().nom[static_cast<std::size_t>(k)]);
        EXPECT_EQ(ui::itemValue(tab, shell::file_tab::Recent, k), ui::Value(k));
    }
}

TEST_F(OpenTrace, LegendFollowsOnlyWhenTheStripIsShown) {
    ASSERT_TRUE(started_);
    int legends = 0;
    OpenerServices services;
    services.afficheLegende = [&] {
        ++legends;
        EXPECT_TRUE(st().waveInfo.at(sh().grafic, 0).inUse()) << "the trace is in place first";
    };
    ScopedOpenerServices use(services);
    const auto path = scpiTrace("a.trc");
    sh().Info[0].stripWidth = 170;
    OuvertureFichier(path, 0);
    EXPECT_EQ(legends, 1);
    sh().Info[0].stripWidth = 0;
    OuvertureFichier(path, 0);
    EXPECT_EQ(legends, 1);
}

} // namespace
} // namespace vk::files::test
