// The Edit commands on a running main window: traces cut, copied, pasted and deleted through the
// trace clipboard file, inserted texts and their moves, window copies and renames.
#include "files/fixtures.h"
#include "open_fixture.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/clipboard_print.h"
#include "platform/ui/graph_control.h"
#include "shell/edit/text_moves.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/opener/trace_opener.h"
#include "shell/shell_hooks.h"
#include "shell/windows_files/backing_files.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace vk::files::test {
namespace {

using shell::graph_window::Graph;
namespace cmd = shell::cmd;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class EditCommands : public OpenerTest {
protected:
    // A ScpiTraceFile of 2500 points whose samples rise by `step` words.
    fs::path trace(const std::string& name, std::uint32_t step) {
        std::vector<std::uint32_t> words(2500);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = 0x80000u + static_cast<std::uint32_t>(i % 100) * step;
        return write(name, scpiFile(Header{}, words));
    }
    graph::GraphModel* graphOf(int w) { return ui::graphModel(panelOf(w), Graph); }
    // Cursor 1 of window w on point 10 of slot `slot`.
    void pointAt(int w, int slot) {
        graphOf(w)->setCursorIndex(1, st().waveInfo.at(w, slot).descriptor.plotHandle, 10);
    }
    void edit(int id) { shell::GestionEdition(0, id, nullptr, 0); }
    void activate(int w) { sh().grafic = w; }
};

TEST_F(EditCommands, CutAndPasteMoveATraceBetweenWindowsAndTheClipboardKeepsIt) {
    ASSERT_TRUE(started_);
    OuvertureFichier(trace("a.trc", 1000), 0);
    OuvertureFichier(trace("b.trc", 3000), 0);
    const auto moved = st().waveInfo.at(0, 1).samples;
    const std::string file = slurp(shell::backingFilePath(0, 1));
    shell::CmdFileNew(); // window 1, active
    ASSERT_EQ(sh().nb_panel, 2);

    activate(0);
    pointAt(0, 1);
    edit(cmd::EditCut);
    EXPECT_EQ(slurp(shell::traceClipboardPath()), file);
    EXPECT_FALSE(st().waveInfo.at(0, 1).inUse());
    EXPECT_FALSE(fs::exists(shell::backingFilePath(0, 1)));
    EXPECT_TRUE(st().waveInfo.at(0, 0).inUse()) << "the other trace keeps its slot";
    EXPECT_EQ(graphOf(0)->plots().size(), 1u);

    activate(1);
    edit(cmd::EditPaste);
    edit(cmd::EditPaste);
    EXPECT_TRUE(errors_.empty());
    ASSERT_TRUE(st().waveInfo.at(1, 0).inUse());
    ASSERT_TRUE(st().waveInfo.at(1, 1).inUse()) << "the clipboard stays for a second paste";
    EXPECT_EQ(st().waveInfo.at(1, 0).samples, moved);
    EXPECT_EQ(slurp(shell::backingFilePath(1, 0)), file);

    // The freed slot takes the next trace opened into window 0.
    activate(0);
    OuvertureFichier(trace("c.trc", 500), 0);
    EXPECT_TRUE(st().waveInfo.at(0, 1).inUse());
}

TEST_F(EditCommands, CopyOfATraceWithoutFileKeepsTheClipboardAndCutDeletesNothing) {
    ASSERT_TRUE(started_);
    OuvertureFichier(trace("a.trc", 1000), 0);
    OuvertureFichier(trace("b.trc", 3000), 0);
    pointAt(0, 0);
    edit(cmd::EditCopy);
    const std::string before = slurp(shell::traceClipboardPath());
    ASSERT_FALSE(before.empty());

    // A trace with nothing behind it, as a text-table trace.
    fs::remove(shell::backingFilePath(0, 1));
    pointAt(0, 1);
    const std::size_t asked = prompter_.asked().size();
    edit(cmd::EditCut);
    ASSERT_EQ(prompter_.asked().size(), asked + 1);
    EXPECT_EQ(prompter_.asked().back().text, "This waveform has no file to copy.");
    EXPECT_TRUE(st().waveInfo.at(0, 1).inUse());
    EXPECT_EQ(slurp(shell::traceClipboardPath()), before);
}

TEST_F(EditCommands, RefusalsNameTheMissingWindowKindOrPoint) {
    ASSERT_TRUE(started_);
    OuvertureFichier(trace("a.trc", 1000), 0);
    shell::CmdFileNew(); // an empty window: cursor 1 is on no point
    edit(cmd::EditCopy);
    activate(0);
    sh().Info[0].kind = 20; // an FFT window
    pointAt(0, 0);
    edit(cmd::EditDelete);
    activate(-1);
    edit(cmd::EditCut);
    edit(cmd::EditRename);
    EXPECT_EQ(errorNumbers(), (std::vector<int>{14, 5, 4, 4}));
    EXPECT_TRUE(st().waveInfo.at(0, 0).inUse());
}

TEST_F(EditCommands, RenameRetitlesTheWindowAndItsSelectorEntryWithinTheBound) {
    ASSERT_TRUE(started_);
    const int tab = sh().PanelTab[shell::tab_page::Display];
    prompter_.text("Bench run");
    edit(cmd::EditRename);
    EXPECT_EQ(ui::panelTitle(panelOf(0)), "Bench run");
    EXPECT_EQ(ui::itemLabel(tab, shell::display_tab::WindowSelector, 0), "Bench run");
    EXPECT_EQ(prompter_.asked().back().title, "Rename Window");
    EXPECT_EQ(prompter_.asked().back().maxLength, 100);

    prompter_.text(std::string(150, 'x'));
    edit(cmd::EditRename);
    EXPECT_EQ(ui::panelTitle(panelOf(0)), std::string(100, 'x'));
    prompter_.text("");
    edit(cmd::EditRename);
    EXPECT_EQ(ui::panelTitle(panelOf(0)), "");
    EXPECT_EQ(std::get<int>(*ui::itemValue(tab, shell::display_tab::WindowSelector, 0)), 0);
}

TEST_F(EditCommands, CopyWindowPutsTheWindowsImageOnTheClipboard) {
    ASSERT_TRUE(started_);
    edit(cmd::EditCopyWindow);
    const QImage copied = QGuiApplication::clipboard()->image();
    const ui::Rect r = ui::panelRect(panelOf(0));
    EXPECT_EQ(copied.width(), r.width);
    EXPECT_EQ(copied.height(), r.height);
    edit(cmd::EditCopyScreen);
    const ui::Rect main = ui::panelRect(shell::panelHandle(shell::panel_number::MainPanel));
    EXPECT_EQ(QGuiApplication::clipboard()->image().width(), main.width);
}

TEST_F(EditCommands, EditTabSwitchesChooseWhatTheCopyButtonCopies) {
    ASSERT_TRUE(started_);
    namespace et = shell::edit_tab;
    const int tab = sh().PanelTab[shell::tab_page::Edit];
    const ui::Rect window = ui::panelRect(panelOf(0));
    const ui::Rect main = ui::panelRect(shell::panelHandle(shell::panel_number::MainPanel));
    ASSERT_NE(window.width, main.width);
    struct Case {
        int chosen;
        int width;
    };
    for (const Case& c : {Case{et::CopyMain, main.width}, Case{et::CopyActive, window.width}}) {
        ui::raiseControlEvent(tab, c.chosen, ui::Event::Commit);
        EXPECT_EQ(ui::intValue(tab, et::CopyMain), c.chosen == et::CopyMain ? 1 : 0);
        EXPECT_EQ(ui::intValue(tab, et::CopyActive), c.chosen == et::CopyActive ? 1 : 0);
        ui::raiseControlEvent(tab, et::CopyWindow, ui::Event::MousePointerMove);
        EXPECT_EQ(ui::backgroundColour(tab, et::CopyWindow), 0xFFCC00);
        ui::raiseControlEvent(tab, et::CopyWindow, ui::Event::LeftClickUp);
        EXPECT_EQ(ui::backgroundColour(tab, et::CopyWindow), ui::kTransparent);
        EXPECT_EQ(QGuiApplication::clipboard()->image().width(), c.width) << c.chosen;
    }
}

TEST_F(EditCommands, InsertedTextIsPlacedMovedRemovedAndRemembered) {
    ASSERT_TRUE(started_);
    OuvertureFichier(trace("a.trc", 1000), 0);
    pointAt(0, 0);
    edit(cmd::EditText1 + 1); // text 2
    const int dialog = ui::topPopupPanel();
    ASSERT_EQ(ui::panelNumber(dialog), shell::panel_number::InsertTextPanel);
    EXPECT_EQ(ui::panelTitle(dialog), "Insert text");
    auto& t = sh().Info[0].insertedText[1];
    EXPECT_NE(t.plotHandle, 0) << "a preview at cursor 1";

    ui::setValue(dialog, shell::insert_text_panel::Text, std::string(250, 'w'));
    ui::raiseControlEvent(dialog, shell::insert_text_panel::Text, ui::Event::ValueChanged);
    for (int k = 0; k < 30; ++k)
        ui::raiseControlEvent(dialog, shell::insert_text_panel::Up, ui::Event::Commit);
    const graph::AxisRange y = graphOf(0)->axisRange(graph::AxisId::Y);
    const double top = sh().memoY;
    EXPECT_LT(top, y.max);
    EXPECT_GE(top + 0.1 * (y.max - y.min), y.max) << "one more step would pass the top margin";
    ui::raiseControlEvent(dialog, shell::insert_text_panel::Ok, ui::Event::Commit);
    EXPECT_EQ(t.text, std::string(200, 'w')) << "bounded in the record, whatever the field holds";
    EXPECT_DOUBLE_EQ(t.y, top);
    const int placed = t.plotHandle;
    ASSERT_NE(graphOf(0)->plot(placed), nullptr);

    edit(cmd::EditText1 + 1);
    const int again = ui::topPopupPanel();
    EXPECT_EQ(ui::stringValue(again, shell::insert_text_panel::Text), std::string(200, 'w'));
    ui::raiseControlEvent(again, shell::insert_text_panel::Remove, ui::Event::Commit);
    EXPECT_EQ(t.plotHandle, 0);
    EXPECT_EQ(graphOf(0)->plot(placed), nullptr);
    EXPECT_EQ(t.text, std::string(200, 'w')) << "kept for the next time";
}

TEST(TextMoves, StepsStopAtTheMargins) {
    using namespace shell::edit;
    const AxisSpan x{0, 100};
    const AxisSpan y{-10, 10};
    struct Case {
        TextPosition from;
        TextMove move;
        TextPosition to;
    };
    const Case cases[] = {
        {{50, 0}, TextMove::Up, {50, 2}},     {{50, 7.9}, TextMove::Up, {50, 9.9}},
        {{50, 8}, TextMove::Up, {50, 8}},     {{50, -8.9}, TextMove::Down, {50, -10.9}},
        {{50, -9}, TextMove::Down, {50, -9}}, {{50, 0}, TextMove::Right, {52, 0}},
        {{95, 0}, TextMove::Right, {95, 0}},  {{2.5, 0}, TextMove::Left, {0.5, 0}},
        {{2, 0}, TextMove::Left, {2, 0}},
    };
    for (const Case& c : cases) {
        const TextPosition got = moveText(c.from, c.move, x, y);
        EXPECT_NEAR(got.x, c.to.x, 1e-12) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(got.y, c.to.y, 1e-12) << c.from.x << "," << c.from.y;
    }
}

} // namespace
} // namespace vk::files::test
