// The import dialog of the KT5833 and KT7833 families against their simulators: the catalogue
// listed, a trace, the setup and a screen copy brought in and handed on, and the failures that
// leave no file and no dialog behind.
#include "command_output.h"
#include "control/older/import_older_dialog.h"
#include "control/older/older_ids.h"
#include "files/older/older_traces.h"
#include "instrument/driver_status.h"
#include "instrument/kt7833/register_frame.h"
#include "older_sim_fixture.h"
#include "platform/message_numbers.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "support/list_click.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace vk::instrument;
namespace ui = vk::ui;
namespace im = vk::control::older::import_older;
namespace fs = std::filesystem;
using ui::Event;

namespace {

// The sample the tests expect at index i of the simulator's trace k. Values run from 1 to 250 and
// repeat after 250 samples. The decoders subtract a family offset, 125 for the KT5833 and 127 for
// the KT7833, which the tests apply to this value.
int patternSample(int i, int k) {
    return 1 + (7 * i + k) % 250;
}

using vk::testing::commandOutput;

// The constructor puts its own functions in place of the dialog's three hand-over targets, so an
// import ends in the members below. The simulator is started by each test, since the family and
// its options differ.
class ImportOlderTest : public vk::testing::OlderSimDialogTest {
protected:
    ImportOlderTest() {
        ui::registerGraphControl();
        auto& t = vk::control::older::importTargets();
        // Each target keeps what it was handed (the trace file is deleted after opening).
        t.openTrace = [this](const fs::path& f) {
            traceBytes_ = vk::testing::readWholeFile(f);
            // The flag is read when a trace arrives, so a KT7833 test must set it before it
            // imports; otherwise the wrong family's decoder gets the file.
            const auto decoded =
                isKT7833_ ? vk::files::dvKT7833_FileToGraph(f) : vk::files::dvKT5833_FileToGraph(f);
            traceDecoded_ = decoded.ok();
            // Samples are taken from a successful decode only; after a failed one firstSamples_
            // stays as it was and traceDecoded_ tells the test to stop.
            if (decoded.ok()) firstSamples_ = std::get<vk::files::Int16Samples>(decoded.trace.samples);
        };
        // For the setup and the picture the path is enough, because those files outlast the
        // import: the tests read them after the dialog has closed.
        t.showSetup = [this](const fs::path& f) { setupFile_ = f; };
        t.showImage = [this](const fs::path& f) { imageFile_ = f; };
    }

    int open() {
        vk::control::openImportOlder();
        return ui::topPopupPanel();
    }

    std::vector<std::string> listLabels(int panel) {
        std::vector<std::string> labels;
        for (int i = 0; i < ui::itemCount(panel, im::List); ++i)
            labels.push_back(ui::itemLabel(panel, im::List, i));
        return labels;
    }

    // Kind 1 is the setup and 2 the screen copy. Neither needs a trace, hence the dimmed list. A
    // failed assertion in here leaves this helper but not the test, so the callers go on to check
    // the file they were handed.
    void importKind(int kind) {
        const int panel = open();
        ASSERT_GT(panel, 0);
        ui::setValue(panel, im::Kind, kind);
        ui::raiseControlEvent(panel, im::Kind, Event::Commit);
        EXPECT_TRUE(ui::isDimmed(panel, im::List));
        ui::raiseControlEvent(panel, im::Import, Event::Commit);
        EXPECT_FALSE(ui::isPanel(panel));
    }

    // Pillow reads the file as an independent decoder. The exact size is not compared: the script
    // prints whether width and height exceed 100, so the expected text holds for any larger panel.
    // An empty path returns before Python is started.
    void expectBitmapOfPanelSize(const fs::path& file) {
        ASSERT_FALSE(file.empty());
        const std::string out =
            commandOutput("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file.string() +
                          "'); print(im.format, im.mode, im.size[0] > 100, im.size[1] > 100)\"");
        EXPECT_EQ(out, "BMP RGB True True\n");
    }

    bool isKT7833_ = false;
    std::string traceBytes_;
    bool traceDecoded_ = false;
    vk::files::Int16Samples firstSamples_;
    fs::path setupFile_, imageFile_;
};

} // namespace

TEST_F(ImportOlderTest, KT5833TraceSetupAndScreenCopy) {
    start({"--family", "kt5833", "--idn", "KT5833A,V1.0,SIM"});
    auto& g = instrumentGlobals();
    g.SetUp.FamilyCode = 'A';
    // Sets how many setup bytes are expected. The file checked below is 150 bytes long: 16 of
    // identification, these 57 beginning with "#", and 77 zeros.
    g.Setup = 57;

    const int panel = open();
    ASSERT_GT(panel, 0);
    // "CH1,CH2,S1,S2": two-character names and the name after the last comma are not offered.
    EXPECT_EQ(listLabels(panel), (std::vector<std::string>{"CH1", "CH2"}));
    // The trace the list shows as current is the one chosen, and so is a click on it.
    EXPECT_EQ(ui::stringValue(panel, im::TraceName), "CH1");
    // The name is emptied first so that its return proves the click worked. Entry 0 is already
    // current, so no change of index could have filled it in.
    ui::setValue(panel, im::TraceName, "");
    vk::testing::clickListItem(panel, im::List, 0);
    EXPECT_EQ(ui::stringValue(panel, im::TraceName), "CH1");
    ui::setCurrentIndex(panel, im::List, 1);
    ui::raiseControlEvent(panel, im::List, Event::ValueChanged);
    EXPECT_EQ(ui::stringValue(panel, im::TraceName), "CH2");
    ui::raiseControlEvent(panel, im::Import, Event::Commit);
    EXPECT_FALSE(ui::isPanel(panel));
    ASSERT_TRUE(traceDecoded_) << sim_->errors();
    ASSERT_EQ(firstSamples_.size(), static_cast<std::size_t>(kPoints));
    // CH2 is pattern 1 on this family: 1 + (21 + 1) % 250 is 23, and less 125 the decoded sample
    // is -102.
    EXPECT_EQ(firstSamples_[3], patternSample(3, 1) - 125);
    EXPECT_TRUE(workFiles().empty());

    importKind(1);
    ASSERT_FALSE(setupFile_.empty());
    const std::string setup = vk::testing::readWholeFile(setupFile_);
    ASSERT_EQ(setup.size(), 150u);
    EXPECT_EQ(setup.substr(0, 17), "KT5833A,V1.0,SIM#");
    EXPECT_EQ(setup.substr(16 + 57), std::string(150 - 16 - 57, '\0'));

    importKind(2);
    expectBitmapOfPanelSize(imageFile_);
    // The drawing panel went once its picture was taken.
    EXPECT_EQ(ui::topPopupPanel(), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportOlderTest, KT5833ImportsTheTraceTheListShowsAsCurrent) {
    start({"--family", "kt5833", "--idn", "KT5833A,V1.0,SIM"});
    instrumentGlobals().SetUp.FamilyCode = 'A';
    const int panel = open();
    ASSERT_GT(panel, 0);
    ASSERT_EQ(ui::currentIndex(panel, im::List), 0);
    // No list event is raised before the import, so the entry shown as current on opening must
    // count as chosen. That is CH1, pattern 0, whose sample 3 is 22 - 125 = -103.
    ui::raiseControlEvent(panel, im::Import, Event::Commit);
    EXPECT_TRUE(messages_.empty()) << ::testing::PrintToString(messages_);
    ASSERT_TRUE(traceDecoded_) << sim_->errors();
    EXPECT_EQ(firstSamples_[3], patternSample(3, 0) - 125);
}

TEST_F(ImportOlderTest, KT5833RefusesNamesItCannotSendAndReportsATraceItDoesNotHave) {
    start({"--family", "kt5833", "--idn", "KT5833A,V1.0,SIM"});
    instrumentGlobals().SetUp.FamilyCode = 'A';
    int panel = open();
    ASSERT_GT(panel, 0);
    // The name field takes typed text, here with a carriage return and a second command inside it.
    // The import is refused and the trace target is never called.
    ui::setValue(panel, im::TraceName, "CH1\r:SYST:SET");
    ui::raiseControlEvent(panel, im::Import, Event::Commit);
    EXPECT_TRUE(shown(vk::msg::CommandImpossible));
    EXPECT_TRUE(traceBytes_.empty());

    panel = open();
    ASSERT_GT(panel, 0);
    // A well-formed name that the catalogue does not hold gives a driver status instead. The
    // dialog closes on this failure too, and no work file remains.
    ui::setValue(panel, im::TraceName, "CH9");
    ui::raiseControlEvent(panel, im::Import, Event::Commit);
    EXPECT_TRUE(shown(driver_status::kTraceNotListed)) << ::testing::PrintToString(messages_);
    EXPECT_TRUE(traceBytes_.empty());
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(ImportOlderTest, KT7833TraceSetupAndScreenCopy) {
    isKT7833_ = true;
    start({"--family", "kt7833"});
    auto& g = instrumentGlobals();
    // Set before the dialog is opened, because opening it already queries the instrument for its
    // traces.
    g.session->setTermChar(kt7833::kReplyEnd);
    g.SetUp.FamilyCode = kFamilyKT7833;

    const int panel = open();
    ASSERT_GT(panel, 0);
    auto labels = listLabels(panel);
    // Two channels followed by ten memories, so the last memory, Mem9, is at index 11.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0], "CH1");
    EXPECT_EQ(labels[1], "CH2");
    EXPECT_EQ(labels[11], "Mem9");
    ui::setCurrentIndex(panel, im::List, 1);
    ui::raiseControlEvent(panel, im::Import, Event::Commit);
    ASSERT_TRUE(traceDecoded_) << sim_->errors();
    ASSERT_EQ(firstSamples_.size(), static_cast<std::size_t>(kPoints));
    // CH2 is pattern 2 on this family, not 1: 1 + (28 + 2) % 250 is 31, and less 127 the decoded
    // sample is -96.
    EXPECT_EQ(firstSamples_[4], patternSample(4, 2) - 127);

    importKind(1);
    const std::string setup = vk::testing::readWholeFile(setupFile_);
    ASSERT_EQ(setup.size(), 150u);
    EXPECT_EQ(setup.substr(0, 12), "#KT7833_4UP:");
    // The setup proper takes 34 bytes, the 12 of its heading included, and the other 116 of the
    // 150 are zeros.
    EXPECT_EQ(setup.substr(34), std::string(150 - 34, '\0'));

    importKind(2);
    expectBitmapOfPanelSize(imageFile_);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportOlderTest, AFailingDriverStepLeavesNoFileAndNoWindow) {
    start({"--family", "kt7833", "--fault", "silence"});
    auto& g = instrumentGlobals();
    g.session->setTermChar(kt7833::kReplyEnd);
    // The simulator stays silent, so each query runs to its time-out; 200 ms keeps the repeated
    // failures short.
    g.session->setTimeout(200);
    g.SetUp.FamilyCode = kFamilyKT7833;
    keepSession_ = true;

    // The listing is refused with the time-out: the memories alone are offered.
    int panel = open();
    ASSERT_GT(panel, 0);
    EXPECT_TRUE(shown(vk::link::kErrorTimeout));
    EXPECT_EQ(ui::itemCount(panel, im::List), 10);
    ui::raiseControlEvent(panel, im::Close, Event::Commit);
    EXPECT_FALSE(ui::isPanel(panel));

    for (const int kind : {0, 1, 2}) {
        messages_.clear();
        panel = open();
        ASSERT_GT(panel, 0);
        ui::setValue(panel, im::Kind, kind);
        ui::raiseControlEvent(panel, im::Kind, Event::Commit);
        // With no channels listed, entry 0 is a memory, so the trace import still has a name to
        // ask for.
        ui::setCurrentIndex(panel, im::List, 0);
        ui::raiseControlEvent(panel, im::Import, Event::Commit);
        EXPECT_TRUE(shown(vk::link::kErrorTimeout)) << kind;
        // No popup of any sort may remain, neither the dialog nor the panel that a screen copy is
        // drawn on.
        EXPECT_EQ(ui::topPopupPanel(), 0) << kind;
    }
    EXPECT_TRUE(traceBytes_.empty());
    EXPECT_TRUE(setupFile_.empty());
    EXPECT_TRUE(imageFile_.empty());
    EXPECT_TRUE(workFiles().empty()) << ::testing::PrintToString(workFiles());
}
