// The File commands on real (offscreen) graph windows: new windows up to 12, closing with the
// renumbering of the tables, the selector ring and the backing files, saving and printing.
#include "shell_fixture.h"

#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/windows_files/backing_files.h"

#include <fmt/format.h>
#include <fstream>

namespace vk::shell::test {
namespace {

using ui::Prompt;

class FileCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        start();
        prompts.clear();
    }
    void newWindows(int count) {
        for (int k = 0; k < count; ++k)
            GestionFichier(0, cmd::FileNew, nullptr, mainPanel());
    }
    std::vector<std::string> selectorLabels() const {
        std::vector<std::string> v;
        for (int k = 0; k < ui::itemCount(displayTab(), display_tab::WindowSelector); ++k)
            v.push_back(ui::itemLabel(displayTab(), display_tab::WindowSelector, k));
        return v;
    }
    std::vector<int> selectorValues() const {
        std::vector<int> v;
        for (int k = 0; k < ui::itemCount(displayTab(), display_tab::WindowSelector); ++k)
            v.push_back(std::get<int>(*ui::itemValue(displayTab(), display_tab::WindowSelector, k)));
        return v;
    }
    static void writeFile(const fs::path& p, const std::string& text) { vk::test::spit(p, text); }
};

TEST_F(FileCommandsTest, NewWindowsUpToTwelveThenMessage1) {
    newWindows(11);
    ASSERT_EQ(state().nb_panel, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ui::panelTitle(windowPanel(i)), fmt::format("Graph{}", i + 1));
        const ui::Rect r = ui::panelRect(windowPanel(i));
        EXPECT_EQ(r.top, 40 * i + 132) << i;
        EXPECT_EQ(r.left, 20 * i + 3) << i;
        EXPECT_EQ(r.height, 380);
        EXPECT_EQ(r.width, 675);
        EXPECT_EQ(ui::panelParent(windowPanel(i)), mainPanel());
    }
    EXPECT_EQ(state().grafic, 11);
    EXPECT_EQ(selectorValues(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(prompts.asked().empty());

    GestionFichier(0, cmd::FileNew, nullptr, mainPanel());
    EXPECT_EQ(state().nb_panel, 12);
    EXPECT_EQ(state().titre, 13);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].title, "Error n° -101");
    EXPECT_EQ(prompts.asked()[0].text, "Cannot open more Windows\n");
}

TEST_F(FileCommandsTest, NewWindowHasItsGraphScrollBarAndGrid) {
    const int panel = windowPanel(0);
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->gridVisible(graph::AxisId::X)) << "File 3 ends with the grid command";
    EXPECT_EQ(g->cursorCount(), 1);
    // Y in the samples' raw units, 0 on the centre line, as the XY window's.
    EXPECT_EQ(g->axis(graph::AxisId::Y).min, -100);
    EXPECT_EQ(g->axis(graph::AxisId::Y).max, 100);
    const int scroll = state().GRAPH_SCROLL;
    ASSERT_GT(scroll, 0);
    EXPECT_EQ(ui::controlKind(panel, scroll), "scrollbar");
    double min = 0, max = 0;
    ui::getRange(panel, scroll, min, max);
    EXPECT_EQ(max, 99999);
    EXPECT_EQ(ui::pageSize(panel, scroll), 1000);
    // Laid out for 380 x 675 with the strip shown: graph 365 high, scroll bar at 364.
    EXPECT_EQ(ui::controlRect(panel, graph_window::Graph).height, 365);
    EXPECT_EQ(ui::controlRect(panel, scroll).top, 364);
    EXPECT_EQ(state().Info[0].stripWidth, 170);
    EXPECT_EQ(state().Info[0].insertedText[0].text, "text");
}

TEST_F(FileCommandsTest, CloseMovesLaterWindowsWithTheirRecordsRingItemsAndBackingFiles) {
    newWindows(2);
    auto& wave = files::filesState().waveInfo;
    for (int w = 0; w < 3; ++w) {
        wave.at(w, 0).descriptor.plotHandle = 1;
        wave.at(w, 0).descriptor.position = 100 + w;
        state().Info[static_cast<std::size_t>(w)].savedGeometry = {w, w, w, w};
        display::displayState().Curs[static_cast<std::size_t>(w)].x2 = w;
        writeFile(backingFilePath(w, 0), fmt::format("window {} slot 0", w));
        writeFile(backingFilePath(w, 3), fmt::format("window {} slot 3", w));
    }
    const int third = windowPanel(2);
    state().grafic = 1;
    GestionFichier(0, cmd::FileClose, nullptr, mainPanel());
    flushDeletes();

    ASSERT_EQ(state().nb_panel, 2);
    EXPECT_EQ(windowPanel(1), third);
    EXPECT_EQ(windowPanel(2), 0);
    EXPECT_EQ(state().Info[1].savedGeometry, (layout::WindowRect{2, 2, 2, 2}));
    EXPECT_EQ(display::displayState().Curs[1].x2, 2);
    EXPECT_EQ(wave.at(1, 0).descriptor.position, 102);
    EXPECT_EQ(wave.at(2, 0).descriptor.plotHandle, 0);
    EXPECT_EQ(selectorLabels(), (std::vector<std::string>{"Graph1", "Graph3"}));
    EXPECT_EQ(selectorValues(), (std::vector<int>{0, 1}));
    EXPECT_EQ(vk::test::slurp(backingFilePath(1, 0)), "window 2 slot 0");
    EXPECT_EQ(vk::test::slurp(backingFilePath(1, 3)), "window 2 slot 3");
    EXPECT_FALSE(fs::exists(backingFilePath(2, 0)));
    EXPECT_EQ(vk::test::slurp(backingFilePath(0, 0)), "window 0 slot 0");
    EXPECT_EQ(state().grafic, 1) << "the last window of the table is active";
    EXPECT_EQ(ui::activePanel(), third);

    // The next window takes the next title number, not the closed one's.
    GestionFichier(0, cmd::FileNew, nullptr, mainPanel());
    EXPECT_EQ(ui::panelTitle(windowPanel(2)), "Graph4");
}

TEST_F(FileCommandsTest, ClosingWindowNineKeepsTheTraceClipboard) {
    newWindows(9);
    ASSERT_EQ(state().nb_panel, 10);
    writeFile(traceClipboardPath(), "clipboard");
    for (int t = 0; t < 5; ++t)
        writeFile(backingFilePath(9, t), "window 9");
    state().grafic = 9;
    GestionFichier(0, cmd::FileClose, nullptr, mainPanel());
    EXPECT_EQ(state().nb_panel, 9);
    EXPECT_EQ(vk::test::slurp(traceClipboardPath()), "clipboard");
    for (int t = 0; t < 5; ++t)
        EXPECT_FALSE(fs::exists(backingFilePath(9, t))) << t;
    EXPECT_EQ(traceClipboardPath().parent_path(), paths::workFolder())
        << "hidden files live in the work folder";
}

TEST_F(FileCommandsTest, ClosingTheLastWindowLeavesNoneAndSaveThenRefuses) {
    GestionFichier(0, cmd::FileClose, nullptr, mainPanel());
    EXPECT_EQ(state().nb_panel, 0);
    EXPECT_EQ(state().grafic, -1);
    EXPECT_EQ(ui::itemCount(displayTab(), display_tab::WindowSelector), 0);
    GestionFichier(0, cmd::FileSave, nullptr, mainPanel());
    GestionFichier(0, cmd::FilePrint, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, "No graph selected\n");
    EXPECT_EQ(prompts.asked()[1].text, "No graph selected\n");
}

TEST_F(FileCommandsTest, CloseWhileTheLiveWindowIsActivePressesTheLiveButtonOnly) {
    state().grafic = kLiveWindowActive;
    GestionFichier(0, cmd::FileClose, nullptr, mainPanel());
    EXPECT_EQ(state().nb_panel, 1);
    EXPECT_TRUE(ui::isPanel(windowPanel(0)));
}

// A computed window with one trace, as a computation leaves it.
class SaveTest : public FileCommandsTest {
protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        GraphWindow& w = state().Info[0];
        w.kind = 20; // FFT, linear
        w.insertedText[1] = {7, 0.5, -1.25, "note"};
        g = ui::graphModel(windowPanel(0), graph_window::Graph);
        ASSERT_NE(g, nullptr);
    }
    void putTrace(int slot) {
        const graph::PlotHandle h = g->plotY(std::vector<double>{0.0, -2.5, 1e-7, 123456.75});
        files::TraceDescriptor& d = files::filesState().waveInfo.at(0, slot).descriptor;
        d.position = 125;
        d.offset = 0.25;
        d.secondsPerDivision = 1000.0;
        d.gain = 0.004;
        d.kindFlag = 0;
        d.unitsPerDivision = 0.1;
        d.pointCount = 4;
        d.secondsPerPoint = 1e-7;
        d.multiplier = 1;
        d.coupling = 2;
        d.bandwidthLimit = 0;
        d.unit = "V";
        d.plotHandle = h;
    }
    graph::GraphModel* g = nullptr;
};

TEST_F(SaveTest, ComputedWindowIsSavedAsAFunctionResultFile) {
    putTrace(2);
    vk::test::ConfigTempDir out;
    const fs::path target = out.path() / "fft.sfc";
    prompts.file(target);
    GestionFichier(0, cmd::FileSave, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, Prompt::Kind::FileSave);
    EXPECT_EQ(prompts.asked()[0].title, "Save");
    EXPECT_EQ(prompts.asked()[0].file.pattern, "*.sfc");

    std::string expected = "Graph1\n"
                           "20 2 0\n"
                           "125 0.250000 1000.000000 0.004000 0 0.100000 4 0.0000001 1 2 0 V\n"
                           "0 0.000000 0.000000 text\n"
                           "7 0.500000 -1.250000 note\n"
                           "0 0.000000 0.000000 text\n"
                           "*#*#*\n";
    // The values as little-endian IEEE 754 doubles (bytes from Python's struct.pack("<d", v)).
    const unsigned char values[] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 0.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // -2.5
        0x48, 0xAF, 0xBC, 0x9A, 0xF2, 0xD7, 0x7A, 0x3E, // 1e-7
        0x00, 0x00, 0x00, 0x00, 0x0C, 0x24, 0xFE, 0x40, // 123456.75
    };
    expected.append(reinterpret_cast<const char*>(values), sizeof values);
    EXPECT_EQ(vk::test::slurp(target), expected);
}

TEST_F(SaveTest, ExistingFileIsReplacedOnlyAfterYes) {
    putTrace(0);
    vk::test::ConfigTempDir out;
    const fs::path target = out.path() / "old.sfc";
    writeFile(target, "old");
    prompts.file(target).no().file(target).yes();
    GestionFichier(0, cmd::FileSave, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 4u);
    EXPECT_EQ(prompts.asked()[1].text, "File already exists !   Replace existing file ?\n");
    EXPECT_EQ(prompts.asked()[1].enterButton, 2) << "Enter answers No";
    EXPECT_EQ(prompts.asked()[1].escapeButton, 2);
    EXPECT_EQ(vk::test::slurp(target).substr(0, 7), "Graph1\n");
}

TEST_F(SaveTest, ComputedWindowWithoutTraceShowsMessage14AndWritesNothing) {
    GestionFichier(0, cmd::FileSave, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, Prompt::Kind::Message);
    EXPECT_EQ(prompts.asked()[0].title, "Error n° -114");
    EXPECT_EQ(prompts.asked()[0].text, "No waveform in this graph\n");
}

TEST_F(SaveTest, XYWindowIsRefusedAndTraceWindowsOpenTheSelectionDialog) {
    state().Info[0].kind = 1;
    GestionFichier(0, cmd::FileSave, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, "Invalid graph type\n");

    state().Info[0].kind = 0;
    files::filesState().waveInfo.at(0, 1).descriptor.plotHandle = 5;
    state().valText = 1;
    GestionFichier(0, cmd::FileSave, nullptr, mainPanel());
    const int dialog = panelHandle(panel_number::SaveTracesPanel);
    ASSERT_TRUE(ui::isPanel(dialog));
    EXPECT_EQ(ui::topPopupPanel(), dialog);
    EXPECT_EQ(ui::panelTitle(dialog), "Save");
    EXPECT_EQ(ui::label(dialog, save_traces::FirstTrace + 1), "Waveform 2");
    EXPECT_TRUE(ui::isDimmed(dialog, save_traces::FirstTrace));
    EXPECT_FALSE(ui::isDimmed(dialog, save_traces::FirstTrace + 1));
    EXPECT_EQ(ui::intValue(dialog, save_traces::Format), 1);
    EXPECT_EQ(ui::itemLabel(dialog, save_traces::Format, 0), "Binary (*.trc)");
    ui::removePopup(dialog);
}

TEST_F(FileCommandsTest, PrintKeepsThePrintSettingsOfASuccessfulPrint) {
    vk::test::ConfigTempDir out;
    prompts.printTo(out.path() / "graph.pdf");
    GestionFichier(0, cmd::FilePrint, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, Prompt::Kind::Printer);
    EXPECT_TRUE(fs::exists(out.path() / "graph.pdf"));

    prompts.clear();
    prompts.cancel();
    state().Impress = {1, 1};
    GestionFichier(0, cmd::FilePrint, nullptr, mainPanel());
    EXPECT_EQ(state().Impress, (std::array<int, 2>{1, 1})) << "a cancelled print keeps them";
}

TEST_F(FileCommandsTest, FileTabButtonsHighlightAndRunOnRelease) {
    const int tab = state().PanelTab[tab_page::File];
    ui::raiseControlEvent(tab, file_tab::Open, ui::Event::MousePointerMove, 10, 10);
    EXPECT_EQ(ui::backgroundColour(tab, file_tab::Open), 0xFFCC00);
    EXPECT_EQ(ui::backgroundColour(tab, file_tab::Recent), 0xFFCC00);
    ui::raiseControlEvent(tab, file_tab::FirstBackground, ui::Event::MousePointerMove, 10, 10);
    EXPECT_EQ(ui::backgroundColour(tab, file_tab::Open), ui::kTransparent);

    ui::raiseControlEvent(tab, file_tab::New, ui::Event::LeftClick, 10, 10);
    EXPECT_EQ(ui::backgroundColour(tab, file_tab::New), 0xFFCC00);
    EXPECT_EQ(state().nb_panel, 1) << "a press runs nothing";
    ui::raiseControlEvent(tab, file_tab::New, ui::Event::LeftClickUp, 10, 10);
    EXPECT_EQ(state().nb_panel, 2);
    EXPECT_EQ(ui::backgroundColour(tab, file_tab::New), ui::kTransparent);

    CtrlMenu(1);
    EXPECT_TRUE(ui::isDimmed(tab, file_tab::Import));
    EXPECT_TRUE(ui::isDimmed(tab, file_tab::Export));
    CtrlMenu(0);
    EXPECT_FALSE(ui::isDimmed(tab, file_tab::Import));
}

TEST_F(FileCommandsTest, RecentFileChoiceOpensThePathAfterItsPrefix) {
    const int tab = state().PanelTab[tab_page::File];
    ui::insertItem(tab, file_tab::Recent, -1, "__1 /no/such/folder/a.trc", 0);
    ui::setCurrentIndex(tab, file_tab::Recent, 0);
    ui::raiseControlEvent(tab, file_tab::Recent, ui::Event::Commit, 0, 0);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, "No file found\n") << "the file /no/such/folder/a.trc was looked for";
}

TEST_F(FileCommandsTest, OpenOffersTheTypeListAndRefusesAnUnknownType) {
    vk::test::ConfigTempDir in;
    const fs::path file = in.path() / "notes.xyz";
    writeFile(file, "x");
    prompts.file(file);
    GestionFichier(0, cmd::FileOpen, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 2u);
    const ui::FileRequest& r = prompts.asked()[0].file;
    EXPECT_EQ(prompts.asked()[0].title, "Open");
    EXPECT_EQ(r.pattern, "*.trc");
    EXPECT_EQ(r.filters, (std::vector<std::string>{"Waveforn (*.trc)", "Recorder (*.rec)", "Graph (*.grf)",
                                                   "Setup (*.cfg)", "Screencopy (*.bmp;*.png)",
                                                   "Persistence (*.per)", "Function (*.sfc)"}));
    EXPECT_EQ(prompts.asked()[1].text, "Invalid file type\n");
}

} // namespace
} // namespace vk::shell::test
