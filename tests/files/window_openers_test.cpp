// The window-file openers on a running main window: recordings with navigation by date, trace
// groups and function results opened again after saving, and the trace-saving dialog.
#include "files/group_file.h"
#include "files/open/trace_opener.h"
#include "files/recorder_file.h"
#include "fixtures.h"
#include "open_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/graph_windows/save_dialog.h"
#include "shell/opener/window_openers.h"
#include "shell/windows_files/backing_files.h"

#include <fmt/format.h>

namespace vk::files::test {
namespace {

namespace rw = shell::recorder_window;

// A kind-3 recording of one trace started at 2026-05-06 hh:00:00; gain 0 makes it unreadable.
Bytes frameRecording(int hour, float factor, int frames) {
    // The field widths up to the trace block add up to 42 + 20 + 64 + 2 + 2 + 62 = 192 bytes, and
    // the trace block h adds 64, so the samples begin at byte 256. A change to one field has to be
    // balanced in the fill after it.
    bytes::ByteWriter w;
    w.text(".rec test", 42);
    w.text(fmt::format("2026-05-06_{}-00-00", hour), 20);
    w.text(".", 64);
    w.fill(2);
    w.i16(0x01, bytes::Order::Little);
    w.fill(62);
    bytes::ByteWriter h;
    h.fill(4);
    h.u8(1);
    h.u8(0);
    h.i16(2, bytes::Order::Little);
    h.text("V", 4);
    h.f32(factor, bytes::Order::Little);
    h.fill(48);
    w.bytes(h.data());
    // The number of frames is written nowhere, so a reader can only get it from the file's length.
    // The values start at the hour, which makes recordings of different hours differ in content.
    for (int j = 0; j < frames; ++j)
        w.f32(static_cast<float>(hour + j), bytes::Order::Little);
    return w.take();
}

Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using WindowOpeners = OpenerTest;

// By date the order is d (10:00), b (11:00), c (12:00), a (13:00), so stepping by name would land
// on the wrong file. The broken recording still counts as one of the four.
TEST_F(WindowOpeners, NavigationStepsByDateAndKeepsTheWindowOnABrokenRecording) {
    ASSERT_TRUE(started_);
    const fs::path folder = dir_ / "recs";
    fs::create_directories(folder);
    // Names out of date order; 12:00 cannot be decoded.
    write("recs/a.rec", frameRecording(13, 1.0f, 30));
    write("recs/b.rec", frameRecording(11, 1.0f, 20));
    write("recs/c.rec", frameRecording(12, 0.0f, 20));
    write("recs/d.rec", frameRecording(10, 1.0f, 10));

    // A new window takes the old window count as its index, so base is both the count before
    // opening and the index of the recording's window.
    const int base = sh().nb_panel;
    shell::OuvertureEnregistreur(folder / "b.rec", 1, 0);
    ASSERT_EQ(sh().nb_panel, base + 1);
    const int w = base;
    const int panel = panelOf(w);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].kind, 19);
    EXPECT_TRUE(ui::isVisible(panel, rw::Next));
    // Opening b.rec also has to find its neighbours in the folder: it is second by date, although
    // it was opened directly.
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 2 / 4");
    EXPECT_EQ(st().waveInfo.at(w, 0).descriptor.pointCount, 20);
    ASSERT_EQ(sh().Info[static_cast<std::size_t>(w)].recorderTimes.size(), 1u);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].recorderTimes[0].totalSamples, 20.0);
    const std::string title = ui::panelTitle(panel);
    EXPECT_NE(title.find(": b.rec"), std::string::npos);

    // Next is 12:00, which is broken: error 7, the window keeps 11:00.
    ui::raiseControlEvent(panel, rw::Next, ui::Event::Commit);
    // The new file must be decoded before anything in the window is replaced. Title, trace, times
    // and position are all checked, since a partial change would leave them disagreeing.
    EXPECT_EQ(errorNumbers(), std::vector<int>{7});
    EXPECT_EQ(ui::panelTitle(panel), title);
    EXPECT_EQ(st().waveInfo.at(w, 0).descriptor.pointCount, 20);
    EXPECT_EQ(sh().Info[static_cast<std::size_t>(w)].recorderTimes[0].totalSamples, 20.0);
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 2 / 4");

    // After the failed step the current file is still 11:00, so Previous leads to 10:00 in the
    // same window. Had the position moved to 12:00, it would lead back to b.rec.
    ui::raiseControlEvent(panel, rw::Previous, ui::Event::Commit);
    EXPECT_EQ(sh().nb_panel, base + 1);
    EXPECT_NE(ui::panelTitle(panel).find(": d.rec"), std::string::npos);
    // The old name must be gone from the title, not just joined by the new one.
    EXPECT_EQ(ui::panelTitle(panel).find("b.rec"), std::string::npos);
    EXPECT_EQ(st().waveInfo.at(w, 0).descriptor.pointCount, 10);
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 1 / 4");
    ui::raiseControlEvent(panel, rw::Previous, ui::Event::Commit); // nothing earlier
    EXPECT_EQ(ui::stringValue(panel, rw::Position), "File : 1 / 4");
    // Stepping past the first recording is silently ignored: the only error so far is the one from
    // 12:00.
    EXPECT_EQ(errorNumbers().size(), 1u);
}

// One malformed file goes to each opener, and two to the recording opener. Each call must report
// error 7 once, and the window count must not move, so no half-built window is left behind.
TEST_F(WindowOpeners, MalformedFilesOpenNoWindow) {
    ASSERT_TRUE(started_);
    const int base = sh().nb_panel;
    shell::OuvertureEnregistreur(write("short.rec", Bytes(40535, 0)), 1, 0);
    shell::OuvertureEnregistreur(write("tiny.rec", Bytes(10, 0)), 1, 0);
    shell::OuverturePersistance(write("bad.per", Bytes(44043, 0)), 1);
    shell::OuvertureGraphic(write("bad.grf", std::string("t\n0 0 0 \n0 0 0 \n0 0 0 \n99 0 0 0 0 \n*#*#*\n")),
                            1);
    shell::OuvertureFonction(write("bad.sfc", std::string("t\n20 5 0\n")), 1);
    EXPECT_EQ(errorNumbers(), (std::vector<int>{7, 7, 7, 7, 7}));
    EXPECT_EQ(sh().nb_panel, base);
}

TEST_F(WindowOpeners, GroupOfFiveTracesSavesAndReopens) {
    ASSERT_TRUE(started_);
    for (int t = 0; t < 5; ++t) {
        Header h;
        // A different range and a shift of 1000 per trace make the five files distinct, so parts
        // swapped on saving or reopening are noticed. The values wrap at 50000: for t = 0, i =
        // 1352 gives 50024, which becomes 24.
        h.range = static_cast<std::uint8_t>(4 + t);
        std::vector<std::uint32_t> words(2500);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = 0x80000u + static_cast<std::uint32_t>((i * 37 + t * 1000) % 50000);
        OuvertureFichier(write(fmt::format("t{}.trc", t), scpiFile(h, words)), 1);
    }
    // The five files are gathered in one window, which is what a trace group is saved from.
    ASSERT_EQ(sh().nb_panel, 1);
    auto& info = sh().Info[0];
    // The text contains a line break on purpose: the group file is read by lines, so the break has
    // to become a space when saved.
    info.insertedText[1] = {5, 10.5, 20.25, "two\nlines"};
    const auto before = st().waveInfo.window(0);

    shell::showSaveTracesPanel(0);
    // FenPrinc[23] holds the save dialog's panel handle, and goes back to 0 once the dialog has
    // closed.
    const int panel = sh().FenPrinc[23];
    ASSERT_GT(panel, 0);
    ui::setValue(panel, 11, 0);
    ui::raiseControlEvent(panel, 10, ui::Event::Commit);
    const fs::path target = dir_ / "group.grf";
    // The answer is queued before control 2 is committed, because the dialog asks for the file
    // name while handling that event.
    prompter_.file(target);
    ui::raiseControlEvent(panel, 2, ui::Event::Commit);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), kGroupFileBytes);
    const auto group = decodeTraceGroup(readFile(target));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->texts[1].text, "two lines");
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(group->parts[static_cast<std::size_t>(t)], readFile(dir_ / fmt::format("t{}.trc", t)));

    shell::OuvertureGraphic(target, 1);
    ASSERT_EQ(sh().nb_panel, 2);
    EXPECT_EQ(ui::panelTitle(panelOf(1)), ui::panelTitle(panelOf(0)));
    for (int t = 0; t < 5; ++t) {
        const auto& a = before[static_cast<std::size_t>(t)];
        const auto& b = st().waveInfo.at(1, t);
        EXPECT_TRUE(b.inUse());
        auto da = a.descriptor, db = b.descriptor;
        // Plot handles belong to the window a trace is drawn in and differ after reopening, so
        // they are cleared on both sides. The rest of the descriptor must match exactly.
        da.plotHandle = db.plotHandle = 0;
        EXPECT_EQ(da, db);
        EXPECT_EQ(a.samples, b.samples);
        // The embedded file is the reopened trace's own backing file.
        EXPECT_EQ(readFile(shell::backingFilePath(1, t)), readFile(dir_ / fmt::format("t{}.trc", t)));
    }
    EXPECT_EQ(sh().Info[1].insertedText[1].text, "two lines");
    // A handle other than 0 shows that the text was also drawn in the new window and not just
    // stored.
    EXPECT_NE(sh().Info[1].insertedText[1].plotHandle, 0);
    EXPECT_TRUE(errorNumbers().empty());
}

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
    write("copy.rec", std::string("old"));
    // The single Commit below uses up all four answers: declining to replace the file leads back
    // to the name question, and the second yes overwrites the old content.
    prompter_.file(copy).no().file(copy).yes(); // declined once, then replaced
    ui::raiseControlEvent(panel, 2, ui::Event::Commit);
    EXPECT_EQ(readFile(copy), readFile(rec));
    EXPECT_EQ(sh().FenPrinc[23], 0);

    // A trace without a backing file: the native save says to use a text format.
    Header h;
    OuvertureFichier(write("x.trc", scpiFile(h, std::vector<std::uint32_t>(2500, 0x80000u))), 1);
    ASSERT_EQ(sh().nb_panel, base + 2);
    const int w = sh().grafic;
    // A native save copies the backing file, so removing it leaves nothing to copy while the trace
    // itself is still shown.
    fs::remove(shell::backingFilePath(w, 0));
    shell::showSaveTracesPanel(w);
    panel = sh().FenPrinc[23];
    ui::setValue(panel, 11, 0);
    ui::raiseControlEvent(panel, 5, ui::Event::Commit);
    prompter_.file(dir_ / "x_copy.trc");
    ui::raiseControlEvent(panel, 2, ui::Event::Commit);
    EXPECT_FALSE(fs::exists(dir_ / "x_copy.trc"));
    EXPECT_GT(sh().FenPrinc[23], 0); // the dialog stays for another choice
    // Asserted first, because back() on an empty list is undefined.
    ASSERT_FALSE(prompter_.asked().empty());
    EXPECT_NE(prompter_.asked().back().text.find("text"), std::string::npos);
}

} // namespace
} // namespace vk::files::test
