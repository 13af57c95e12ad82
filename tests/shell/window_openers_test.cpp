// The window-file openers on a running main window: recordings with navigation by date, trace
// groups and function results opened again after saving, and the trace-saving dialog.
#include "files/fixtures.h"
#include "files/group_file.h"
#include "files/recorder_file.h"
#include "open_fixture.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/graph_windows/save_dialog.h"
#include "shell/opener/trace_opener.h"
#include "shell/opener/window_openers.h"
#include "shell/results/function_result_file.h"
#include "shell/windows_files/backing_files.h"

#include <cmath>
#include <fmt/format.h>

namespace vk::files::test {
namespace {

namespace rw = shell::recorder_window;

// A file that cannot be opened yields empty bytes rather than an error.
Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using WindowOpeners = OpenerTest;

// Opens one recording of a folder and steps to its neighbours. The order must come from the dates
// inside the files, and a neighbour that fails to decode must leave the window's trace, title and
// position untouched.
TEST_F(WindowOpeners, NavigationStepsByDateAndKeepsTheWindowOnABrokenRecording) {
    ASSERT_TRUE(started_);
    const fs::path folder = dir_ / "recs";
    fs::create_directories(folder);
    // Names out of date order; 12:00 cannot be decoded.
    write("recs/a.rec", frameRecording(13, 1.0f, 30));
    // The hours passed to frameRecording give the order d (10), b (11), c (12), a (13), so b is
    // the second file of four although its name also sorts second; its neighbours d and c are what
    // tell the two orders apart.
    write("recs/b.rec", frameRecording(11, 1.0f, 20));
    // The 0.0f where the others have 1.0f is what makes this recording undecodable.
    write("recs/c.rec", frameRecording(12, 0.0f, 20));
    write("recs/d.rec", frameRecording(10, 1.0f, 10));

    // Windows are numbered from 0, so the count before an opening is also the index of the window
    // it adds.
    const int base = sh().nb_panel;
    shell::OuvertureEnregistreur(folder / "b.rec", 1, 0);
    ASSERT_EQ(sh().nb_panel, base + 1);
    const int w = base;
    const int panel = panelOf(w);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].kind, 19);
    EXPECT_TRUE(ui::isVisible(panel, rw::Next));
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 2 / 4");
    EXPECT_EQ(st().waveInfo.at(w, 0).descriptor.pointCount, 20);
    ASSERT_EQ(sh().Info[static_cast<std::size_t>(w)].recorderTimes.size(), 1u);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].recorderTimes[0].totalSamples, 20.0);
    const std::string title = ui::panelTitle(panel);
    EXPECT_NE(title.find(": b.rec"), std::string::npos);

    // Next is 12:00, which is broken: error 7, the window keeps 11:00.
    ui::raiseControlEvent(panel, rw::Next, ui::Event::Commit);
    // The error list grows over the whole test. The size of 1 checked at the end therefore means
    // that neither step back added an error.
    EXPECT_EQ(errorNumbers(), std::vector<int>{7});
    EXPECT_EQ(ui::panelTitle(panel), title);
    EXPECT_EQ(st().waveInfo.at(w, 0).descriptor.pointCount, 20);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].recorderTimes[0].totalSamples, 20.0);
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 2 / 4");

    // Stepping back reuses the window: the count stays the same while title, point count and
    // position change from b (20 points) to d (10 points).
    ui::raiseControlEvent(panel, rw::Previous, ui::Event::Commit);
    EXPECT_EQ(sh().nb_panel, base + 1);
    EXPECT_NE(ui::panelTitle(panel).find(": d.rec"), std::string::npos);
    // The old name must be gone, which rules out a title that is merely added to.
    EXPECT_EQ(ui::panelTitle(panel).find("b.rec"), std::string::npos);
    EXPECT_EQ(st().waveInfo.at(w, 0).descriptor.pointCount, 10);
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 1 / 4");
    ui::raiseControlEvent(panel, rw::Previous, ui::Event::Commit); // nothing earlier
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 1 / 4");
    EXPECT_EQ(errorNumbers().size(), 1u);
}

// Gives each opener a file it must refuse. A refusal reports error 7 and adds no window.
TEST_F(WindowOpeners, MalformedFilesOpenNoWindow) {
    ASSERT_TRUE(started_);
    const int base = sh().nb_panel;
    shell::OuvertureEnregistreur(write("short.rec", Bytes(40535, 0)), 1, 0);
    shell::OuvertureEnregistreur(write("tiny.rec", Bytes(10, 0)), 1, 0);
    // One byte short: persistenceFile below writes 44 bytes before its cells, and 44 + 44000 cells
    // make 44044.
    shell::OuverturePersistance(write("bad.per", Bytes(44043, 0)), 1);
    shell::OuvertureGraphic(write("bad.grf", std::string("t\n0 0 0 \n0 0 0 \n0 0 0 \n99 0 0 0 0 \n*#*#*\n")),
                            1);
    shell::OuvertureFonction(write("bad.sfc", std::string("t\n20 5 0\n")), 1);
    // Five calls must give exactly five errors, so an opener that reports the same file twice
    // fails here as well as one that stays silent.
    EXPECT_EQ(errorNumbers(), (std::vector<int>{7, 7, 7, 7, 7}));
    EXPECT_EQ(sh().nb_panel, base);
}

// Saves a window of five traces as one group file, checks the file's contents, then opens it as a
// second window and compares the two trace by trace.
TEST_F(WindowOpeners, GroupOfFiveTracesSavesAndReopens) {
    ASSERT_TRUE(started_);
    for (int t = 0; t < 5; ++t) {
        Header h;
        // The ranges run from 4 to 8, so traces that change places show up in the descriptors too.
        h.range = static_cast<std::uint8_t>(4 + t);
        std::vector<std::uint32_t> words(2500);
        // Each trace starts 1000 higher than the one before: for t = 1 and i = 2 the word is
        // 0x80000 + 74 + 1000. No two of the files hold the same samples.
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = 0x80000u + static_cast<std::uint32_t>((i * 37 + t * 1000) % 50000);
        OuvertureFichier(write(fmt::format("t{}.trc", t), scpiFile(h, words)), 1);
    }
    // All five openings went into the window that was there at the start.
    ASSERT_EQ(sh().nb_panel, 1);
    auto& info = sh().Info[0];
    // The line break is deliberate: the group file gives this text back with a space in its place.
    info.insertedText[1] = {5, 10.5, 20.25, "two\nlines"};
    const auto before = st().waveInfo.window(0);

    shell::showSaveTracesPanel(0);
    // This slot holds the panel of the save dialog, above 0 while it is open and 0 once a save has
    // closed it.
    const int panel = sh().FenPrinc[23];
    ASSERT_GT(panel, 0);
    ui::setValue(panel, 11, 0);
    ui::raiseControlEvent(panel, 10, ui::Event::Commit);
    const fs::path target = dir_ / "group.grf";
    // The answer has to be queued before control 2 is committed, because that commit asks for the
    // file name and saves before it returns.
    prompter_.file(target);
    ui::raiseControlEvent(panel, 2, ui::Event::Commit);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), kGroupFileBytes);
    const auto group = decodeTraceGroup(readFile(target));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->texts[1].text, "two lines");
    // Each part is the trace's original file, byte for byte, and the parts keep the order of the
    // traces.
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(group->parts[static_cast<std::size_t>(t)], readFile(dir_ / fmt::format("t{}.trc", t)));

    shell::OuvertureGraphic(target, 1);
    ASSERT_EQ(sh().nb_panel, 2);
    EXPECT_EQ(ui::panelTitle(panelOf(1)), ui::panelTitle(panelOf(0)));
    for (int t = 0; t < 5; ++t) {
        const auto& a = before[static_cast<std::size_t>(t)];
        const auto& b = st().waveInfo.at(1, t);
        EXPECT_TRUE(b.inUse());
        // Plot handles belong to the window that draws the trace, so they are cleared on copies.
        // Every other field that the descriptor comparison covers must match.
        auto da = a.descriptor, db = b.descriptor;
        da.plotHandle = db.plotHandle = 0;
        EXPECT_EQ(da, db);
        EXPECT_EQ(a.samples, b.samples);
        // The embedded file is the reopened trace's own backing file.
        EXPECT_EQ(readFile(shell::backingFilePath(1, t)), readFile(dir_ / fmt::format("t{}.trc", t)));
    }
    EXPECT_EQ(sh().Info[1].insertedText[1].text, "two lines");
    // A handle other than 0 shows that the text was also drawn in the new window, not just stored.
    EXPECT_NE(sh().Info[1].insertedText[1].plotHandle, 0);
    EXPECT_TRUE(errorNumbers().empty());
}

// A native save copies the backing file unchanged. When that file is gone the save must write
// nothing and point the user to a text format.
TEST_F(WindowOpeners, NativeCopyIsByteEqualAndTextTraceIsRefusedNatively) {
    ASSERT_TRUE(started_);
    const fs::path rec = write("run.rec", frameRecording(9, 2.0f, 50));
    const int base = sh().nb_panel;
    shell::OuvertureEnregistreur(rec, 1, 0);
    ASSERT_EQ(sh().nb_panel, base + 1);
    shell::showSaveTracesPanel(base);
    int panel = sh().FenPrinc[23];
    ui::setValue(panel, 11, 0);
    const fs::path copy = dir_ / "copy.rec";
    // An existing target makes the save ask before it replaces anything.
    write("copy.rec", std::string("old"));
    // One commit uses up all four answers: the "no" leads back to the file question instead of
    // ending the save.
    prompter_.file(copy).no().file(copy).yes(); // declined once, then replaced
    ui::raiseControlEvent(panel, 2, ui::Event::Commit);
    EXPECT_EQ(readFile(copy), readFile(rec));
    EXPECT_EQ(sh().FenPrinc[23], 0);

    // A trace without a backing file: the native save says to use a text format.
    Header h;
    OuvertureFichier(write("x.trc", scpiFile(h, std::vector<std::uint32_t>(2500, 0x80000u))), 1);
    ASSERT_EQ(sh().nb_panel, base + 2);
    const int w = sh().grafic;
    // Removing the file after the opening leaves a trace whose samples are loaded but which has
    // nothing to copy from.
    fs::remove(shell::backingFilePath(w, 0));
    shell::showSaveTracesPanel(w);
    panel = sh().FenPrinc[23];
    ui::setValue(panel, 11, 0);
    ui::raiseControlEvent(panel, 5, ui::Event::Commit);
    prompter_.file(dir_ / "x_copy.trc");
    ui::raiseControlEvent(panel, 2, ui::Event::Commit);
    EXPECT_FALSE(fs::exists(dir_ / "x_copy.trc"));
    EXPECT_GT(sh().FenPrinc[23], 0); // the dialog stays for another choice
    // Must stay an ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(prompter_.asked().empty());
    EXPECT_NE(prompter_.asked().back().text.find("text"), std::string::npos);
}

} // namespace
} // namespace vk::files::test

namespace vk::files::test {
namespace {

// A persistence file: 1 V per division, plain mode 48 unless given, cells as given.
Bytes persistenceFile(std::uint8_t mode, const std::vector<std::uint8_t>& cells) {
    // The fields have no names in the file, so their order and the filler lengths fix every
    // offset: the mode byte lands at 34 and the cells start at 44.
    bytes::ByteWriter w;
    w.fill(3);
    w.u8(18);
    w.f32(1.0f, bytes::Order::Big);
    w.fill(4);
    w.f64(0, bytes::Order::Big);
    w.fill(3);
    w.u8(8);
    w.fill(5);
    w.u8(0);
    w.text("V", 4);
    w.u8(mode);
    w.fill(9);
    w.bytes(cells);
    return w.take();
}

// Up to four persistence files share a window, each drawn over the ones before it; the fifth gets
// a window of its own.
TEST_F(WindowOpeners, PersistenceLayersStackUpToFourThenOpenANewWindow) {
    ASSERT_TRUE(started_);
    const int base = sh().nb_panel;
    const int w = sh().grafic; // the empty window of the start-up takes the first layer
    // In the second layer 48 marks an empty cell, so the 30 of the first layer shows through
    // everywhere except at cell 7.
    std::vector<std::uint8_t> first(44000, 30), second(44000, 48);
    second[7] = 99;
    shell::OuverturePersistance(write("a.per", persistenceFile(48, first)), 1);
    shell::OuverturePersistance(write("b.per", persistenceFile(48, second)), 1);
    ASSERT_EQ(sh().nb_panel, base);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].kind, 18);
    const auto* g = ui::graphModel(panelOf(w), shell::graph_window::Graph);
    ASSERT_TRUE(g);
    // Slot 1 is the second layer. Its plot holds the merged picture, not the file's own cells.
    const auto* top = g->plot(st().waveInfo.at(w, 1).descriptor.plotHandle);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->intensity.cells[0], 30); // empty cell of layer 2 shows layer 1
    EXPECT_EQ(top->intensity.cells[7], 99);
    shell::OuverturePersistance(write("c.per", persistenceFile(48, first)), 1);
    shell::OuverturePersistance(write("d.per", persistenceFile(48, first)), 1);
    EXPECT_EQ(sh().nb_panel, base);
    // The window already holds a, b, c and d, so this file is the one that raises the count.
    shell::OuverturePersistance(write("e.per", persistenceFile(48, first)), 1);
    EXPECT_EQ(sh().nb_panel, base + 1);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(base)].kind, 18);
    // A broken layer leaves the window as it was.
    const auto before = st().waveInfo.window(base);
    // Slot 1 of the new window is where the next layer would go, so its state is compared before
    // and after the refused file.
    shell::OuverturePersistance(write("f.per", Bytes(100, 0)), 1);
    EXPECT_EQ(errorNumbers(), std::vector<int>{7});
    EXPECT_EQ(st().waveInfo.window(base)[1].inUse(), before[1].inUse());
    EXPECT_EQ(sh().nb_panel, base + 1);
}

// Writes a result window straight from its structure, without the dialog, and checks that the
// opener restores the same slot, descriptor values, text and samples.
TEST_F(WindowOpeners, FunctionResultSavedReopensTheSameTrace) {
    ASSERT_TRUE(started_);
    std::vector<double> values(2500);
    // The small ramp (about 0.00025 at the last point) and the sine need full double precision.
    // The samples are compared exactly below, so storing them as float would fail.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::sin(static_cast<double>(i) / 37.0) * 3.0 + 1e-7 * static_cast<double>(i);
    shell::FunctionResultWindow win;
    win.title = "FFT 4";
    win.kind = 21;
    win.xAxisMapping = 1;
    shell::ResultTrace t;
    t.position = 120;
    t.offset = 0.25;
    t.secondsPerDivision = 5.0;
    t.gain = 0.4;
    t.kindFlag = 888;
    t.unitsPerDivision = 10.0;
    t.secondsPerPoint = 0.1;
    t.unit = "dBV";
    t.values = values;
    // Slots 0 and 1 stay empty on purpose: the trace must come back in slot 2 and not move to the
    // first free one.
    win.traceSlots[2] = t;
    win.insertedTexts[0] = {3, 1.5, 2.5, "peak"};
    const fs::path target = dir_ / "result.sfc";
    ASSERT_EQ(shell::saveFunctionResult(target, win, [](std::string_view s) { return std::string(s); }),
              shell::SaveOutcome::Written);

    const int base = sh().nb_panel;
    shell::OuvertureFonction(target, 1);
    ASSERT_EQ(sh().nb_panel, base + 1);
    const int w = base;
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].kind, 21);
    EXPECT_EQ(ui::panelTitle(panelOf(w)), "FFT 4");
    const auto& tr = st().waveInfo.at(w, 2);
    EXPECT_TRUE(tr.inUse());
    EXPECT_EQ(tr.descriptor.position, 120);
    EXPECT_EQ(tr.descriptor.offset, 0.25);
    EXPECT_EQ(tr.descriptor.gain, 0.4);
    EXPECT_EQ(tr.descriptor.secondsPerPoint, 0.1);
    EXPECT_EQ(tr.descriptor.unit, "dBV");
    EXPECT_EQ(std::get<DoubleSamples>(tr.samples), values);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].insertedText[0].text, "peak");
    EXPECT_TRUE(errorNumbers().empty());
}

} // namespace
} // namespace vk::files::test

namespace vk::files::test {
namespace {

// A group part holds one channel. Saving a trace from a two-channel file must embed just the
// chosen record, and reopening the group must not ask for the channel again.
TEST_F(WindowOpeners, GroupEmbedsTheChosenChannelOfAMultiChannelFile) {
    ASSERT_TRUE(started_);
    // The records differ in range and in sample level, so embedding the wrong one cannot pass.
    Header h1, h3;
    h3.range = 5;
    const Bytes rec1 = channelRecord(h1, std::vector<std::uint32_t>(100000, 0x90000u));
    const Bytes rec3 = channelRecord(h3, std::vector<std::uint32_t>(100000, 0x70000u));
    const fs::path multi = write("two.trc", multiFile("/tmp/two.trc", 0b0101, {rec1, rec3}));
    // Queued before the opening, which asks the question. Index 1 is the second entry of the list.
    answerNextChoice(channel_choice::List, 1, channel_choice::Ok); // CH3
    OuvertureFichier(multi, 1);
    const int w = sh().grafic;
    ASSERT_TRUE(st().waveInfo.at(w, 0).inUse());
    // The number counts records within the file, so CH3 gives 1 here, not 2.
    EXPECT_EQ(st().waveInfo.at(w, 0).descriptor.channel, 1);
    const auto before = st().waveInfo.at(w, 0);

    shell::showSaveTracesPanel(w);
    const int panel = sh().FenPrinc[23];
    ui::setValue(panel, 11, 0);
    ui::raiseControlEvent(panel, 10, ui::Event::Commit);
    prompter_.file(dir_ / "multi.grf");
    ui::raiseControlEvent(panel, 2, ui::Event::Commit);
    const auto group = decodeTraceGroup(readFile(dir_ / "multi.grf"));
    ASSERT_TRUE(group);
    const auto& part = group->parts[0];
    // Guards the reads below: byte 128 and the whole record from offset 130 must lie within the
    // part.
    ASSERT_EQ(part.size(), kSingleChannelPartBytes);
    EXPECT_EQ(part[128], 1);
    EXPECT_TRUE(std::equal(rec3.begin(), rec3.end(), part.begin() + 130));

    // Counts the dialogs shown so far, so that the one answered above is not mistaken for a new
    // question.
    const std::size_t asked = shown.size();
    shell::OuvertureGraphic(dir_ / "multi.grf", 1);
    EXPECT_EQ(shown.size(), asked); // no channel question
    const auto& again = st().waveInfo.at(sh().grafic, 0);
    auto a = before.descriptor, b = again.descriptor;
    a.plotHandle = b.plotHandle = 0;
    a.channel = 0; // the one-channel file holds it as its first record
    EXPECT_EQ(a, b);
    EXPECT_EQ(before.samples, again.samples);
}

} // namespace
} // namespace vk::files::test
