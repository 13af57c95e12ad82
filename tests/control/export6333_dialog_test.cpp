// The KT6333 export dialog against the family's simulator: the trace under cursor 1 into a trace
// memory and as a file into a memory, a setup restored and copied, the refusals, and the user's
// own files of the copies' names left alone.
#include "control/older/export6333_dialog.h"
#include "control/older/older_common.h"
#include "control/older/older_ids.h"
#include "files/files_state.h"
#include "instrument/kt6333/dvkt6333.h"
#include "older_sim_fixture.h"
#include "platform/graph/graph_model.h"
#include "platform/message_numbers.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "shell/state/ui_ids.h"
#include "shell/windows_files/backing_files.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace vk::instrument;
namespace ui = vk::ui;
namespace ex = vk::control::older::export6333;
namespace fs = std::filesystem;
using ui::Event;

namespace {

// The same slot number goes into the wave record and into the backing file's path, so the plot
// under cursor 1 and the bytes on disk belong to one trace.
constexpr int kSlot = 2;

// Binary mode keeps the bytes as given, and an existing file is replaced. The stream is a
// temporary that closes at the end of the statement, so the file is complete when the function
// returns.
void writeExportBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The constructor builds the window, the slot and the backing file, and returns early when the
// session or the graph is missing. trace_ is then empty, which is why the tests assert on it
// before they open the dialog.
class Export6333Test : public vk::testing::OlderSimDialogTest {
protected:
    Export6333Test() {
        ui::registerGraphControl();
        start({"--family", "kt6333"});
        if (!instrumentGlobals().session) return;
        instrumentGlobals().SetUp.FamilyCode = kFamilyKT6333;
        // One trace window whose slot 2 holds a trace fetched from the instrument, cursor 1 on it.
        auto& s = vk::shell::shellState();
        const int window =
            ui::loadPanel(0, vk::control::older::resourceFile(), vk::shell::panel_number::GraphTemplatePanel);
        s.Info[0].panel = window;
        s.Info[0].kind = 0;
        s.nb_panel = 1;
        s.grafic = 0;
        auto* g = ui::graphModel(window, vk::shell::graph_window::Graph);
        if (!g) return;
        const std::vector<double> y{1, 2, 3};
        const int plot = g->plotY(y);
        if (g->cursorCount() < 1) g->setCursorCount(1);
        g->setCursorIndex(1, plot, 1);
        // This handle links the plot to the slot. A plot whose handle is in no wave record counts
        // as no waveform, as the refusal test shows with a second plot.
        vk::files::filesState().waveInfo.at(0, kSlot).descriptor.plotHandle = plot;
        backing_ = vk::shell::backingFilePath(0, kSlot);
        dvKT6333_readChToFile(*instrumentGlobals().session, 1, 0, backing_.string(), true);
        // Kept in memory as well, so that a test can tell whether an export changed the backing
        // file and can compare what reached the instrument.
        trace_ = vk::testing::readWholeFile(backing_);
    }

    int open() {
        vk::control::openExport6333();
        return ui::topPopupPanel();
    }

    // Kind 0 is a trace and 1 a setup; destination 0 is a trace memory or the instrument's own
    // setup, and 1 a file in "M:". Both values are set before the single Commit, so the dialog
    // reacts to the final pair.
    void choose(int panel, int kind, int destination) {
        ui::setValue(panel, ex::Kind, kind);
        ui::setValue(panel, ex::Destination, destination);
        ui::raiseControlEvent(panel, ex::Destination, Event::Commit);
    }

    // What the instrument memory "M:" holds under name, fetched back to the PC.
    std::string memoryFile(const std::string& name) {
        fs::path written;
        // A subfolder of its own, because a user's file of the same name may lie in folder_:
        // fetching TRACE001.TRC there would replace "mine" before the test checks it.
        const auto fetched = folder_.path() / "fetched";
        fs::create_directory(fetched);
        if (dvKT6333_fileTransfer(*instrumentGlobals().session, name, 1, true, 0, fetched, &written) < 0)
            return {};
        return vk::testing::readWholeFile(written);
    }

    // Asks for one line more than were there before. When none came, the start is held at the end
    // of the list: with from 12 and 12 lines the result is empty, and the caller's assertion fails
    // instead of an iterator running past the end.
    std::vector<std::string> heardSince(std::size_t from) {
        auto all = sim_->heardAtLeast(from + 1);
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }

    fs::path backing_;
    std::string trace_;
};

} // namespace

TEST_F(Export6333Test, TraceIntoATraceMemory) {
    // The block header reads as four length digits, then 1554 bytes. With its 6 characters and the
    // 10 of KT6333_TRC, that makes the 16 compared.
    ASSERT_EQ(trace_.substr(0, 16), "#41554KT6333_TRC") << sim_->errors();
    // A user's file that happens to have the name of the copy sent.
    writeExportBytes(folder_.path() / "_______9.trc", "the user's own");
    const int panel = open();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(ui::panelTitle(panel), "Export");
    EXPECT_EQ(ui::itemLabel(panel, ex::Destination, 2), "PC-Card :");
    ASSERT_EQ(ui::itemCount(panel, ex::List), 4);
    EXPECT_EQ(ui::itemLabel(panel, ex::List, 1), "M2");
    EXPECT_TRUE(ui::isDimmed(panel, ex::FileName));
    // Entry 1 is labelled M2 and goes out as INT2 in the command: the memory number is the entry
    // index plus one.
    ui::setCurrentIndex(panel, ex::List, 1);
    const auto before = sim_->heard().size();
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(ui::isPanel(panel));
    const auto heard = heardSince(before);
    ASSERT_FALSE(heard.empty());
    // The 32 characters are 5 of the simulator's log prefix, 10 of the command up to the comma,
    // the 16 that the backing file begins with, and one backslash. The block is thus sent with its
    // header intact.
    EXPECT_EQ(heard.front().substr(0, 32), "9600 TRAC INT2,#41554KT6333_TRC\\");
    EXPECT_EQ(vk::testing::readWholeFile(folder_.path() / "_______9.trc"), "the user's own");
    EXPECT_EQ(workFiles(), (std::vector<std::string>{backing_.filename().string()}));
}

TEST_F(Export6333Test, TraceAsAFileIntoAMemory) {
    ASSERT_FALSE(trace_.empty()) << sim_->errors();
    writeExportBytes(folder_.path() / "TRACE001.TRC", "mine");
    int panel = open();
    ASSERT_GT(panel, 0);
    choose(panel, 0, 1);
    EXPECT_TRUE(ui::isDimmed(panel, ex::List));
    EXPECT_EQ(ui::stringValue(panel, ex::FileName), "*.trc");
    // Names of 7 and 9 characters before the dot are refused; the dialog stays.
    for (const char* name : {"TRACE01.TRC", "TRACE0001.TRC"}) {
        // Cleared on each round, or the message for the first name would satisfy the check for the
        // second.
        messages_.clear();
        ui::setValue(panel, ex::FileName, name);
        ui::raiseControlEvent(panel, ex::Export, Event::Commit);
        EXPECT_TRUE(shown(vk::msg::EightCharacterName)) << name;
        EXPECT_TRUE(ui::isPanel(panel));
    }
    // A name that the work folder's own files could have is no danger to them.
    messages_.clear();
    ui::setValue(panel, ex::FileName, backing_.filename().string());
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    // The export makes a temporary copy; this shows that the copy neither replaced nor removed the
    // backing file whose name was typed.
    EXPECT_EQ(vk::testing::readWholeFile(backing_), trace_);
    EXPECT_FALSE(ui::isPanel(panel));
    // The successful export closed the dialog, so a new one is opened and its kind and destination
    // are set again.
    panel = open();
    ASSERT_GT(panel, 0);
    choose(panel, 0, 1);
    messages_.clear();
    ui::setValue(panel, ex::FileName, "TRACE001.TRC");
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_EQ(memoryFile("TRACE001.TRC"), trace_);
    EXPECT_EQ(vk::testing::readWholeFile(folder_.path() / "TRACE001.TRC"), "mine");
    EXPECT_EQ(workFiles(), (std::vector<std::string>{backing_.filename().string()}));
}

TEST_F(Export6333Test, RefusesAnotherFamilysTraceAndAMissingOne) {
    ASSERT_FALSE(trace_.empty()) << sim_->errors();
    // The length digits stay the same and the family name after them differs. Cursor 1 is still on
    // the slot's plot, so the trace is found and its content is what gets refused.
    writeExportBytes(backing_, "#41554KT7833_TRC" + std::string(100, 'x'));
    int panel = open();
    ASSERT_GT(panel, 0);
    ui::setCurrentIndex(panel, ex::List, 0);
    const auto before = sim_->heard().size();
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    EXPECT_TRUE(shown(vk::msg::CommandImpossible));
    EXPECT_TRUE(ui::isPanel(panel));

    // Cursor 1 on no trace of the window.
    messages_.clear();
    auto* g = ui::graphModel(vk::shell::shellState().Info[0].panel, vk::shell::graph_window::Graph);
    ASSERT_NE(g, nullptr);
    const std::vector<double> y{4, 5};
    // The new plot is in the graph, but its handle was stored in no wave record, so cursor 1 now
    // leads to no slot.
    g->setCursorIndex(1, g->plotY(y), 0);
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    EXPECT_TRUE(shown(vk::msg::NoWaveformInGraph));
    EXPECT_TRUE(ui::isPanel(panel));
    // The count was taken before the first refusal, so this covers both: neither sent the
    // instrument a line.
    EXPECT_EQ(sim_->heard().size(), before);
}

TEST_F(Export6333Test, SetupRestoredOrCopiedAndOthersRefused) {
    ASSERT_FALSE(trace_.empty()) << sim_->errors();
    const auto setup = folder_.path() / "SETUP001.CFG";
    ASSERT_EQ(dvKT6333_saveSetup(*instrumentGlobals().session, 1, 0, setup.string(), true),
              vk::link::kSuccess);
    // The two setups differ in the case of their extension and both are listed, so the match
    // ignores case. notes.txt is left out by its extension, although its text begins like the
    // family name.
    writeExportBytes(folder_.path() / "OTHER001.cfg", "#KT5833A setup");
    writeExportBytes(folder_.path() / "notes.txt", "KT6");

    int panel = open();
    ASSERT_GT(panel, 0);
    choose(panel, 1, 0);
    EXPECT_EQ(ui::stringValue(panel, ex::FileName), "*.cfg");
    EXPECT_TRUE(ui::isReadOnly(panel, ex::FileName));
    ASSERT_EQ(ui::itemCount(panel, ex::List), 2);
    EXPECT_EQ(ui::itemLabel(panel, ex::List, 0), "OTHER001.cfg");
    EXPECT_EQ(ui::itemLabel(panel, ex::List, 1), "SETUP001.CFG");

    ui::setCurrentIndex(panel, ex::List, 0);
    // The index is set from code, so the event is raised by hand; the handler then copies the
    // entry's label into the file name.
    ui::raiseControlEvent(panel, ex::List, Event::ValueChanged);
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    EXPECT_TRUE(shown(vk::msg::InvalidFileType));
    EXPECT_TRUE(ui::isPanel(panel));

    // Restored: the instrument takes the block.
    ui::setCurrentIndex(panel, ex::List, 1);
    ui::raiseControlEvent(panel, ex::List, Event::ValueChanged);
    EXPECT_EQ(ui::stringValue(panel, ex::FileName), "SETUP001.CFG");
    const auto before = sim_->heard().size();
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    EXPECT_FALSE(ui::isPanel(panel));
    const auto heard = heardSince(before);
    ASSERT_FALSE(heard.empty());
    // After the 5 characters of log prefix and the 9 of the command, the block announces three
    // length digits and 210 bytes; the setup's own name completes the 29 characters.
    EXPECT_EQ(heard.front().substr(0, 29), "9600 SYST:SET #3210KT6333_SET");

    // Copied as a file into the memory "M:".
    messages_.clear();
    panel = open();
    ASSERT_GT(panel, 0);
    choose(panel, 1, 1);
    ui::setCurrentIndex(panel, ex::List, 1);
    // Focus on the list is enough to take over the current entry: no ValueChanged is raised here,
    // yet SETUP001.CFG is the file copied.
    ui::raiseControlEvent(panel, ex::List, Event::GotFocus);
    ui::raiseControlEvent(panel, ex::Export, Event::Commit);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_EQ(memoryFile("SETUP001.CFG"), vk::testing::readWholeFile(setup));
}
