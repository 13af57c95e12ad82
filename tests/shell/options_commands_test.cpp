// The Options dispatcher: date format, language, items that do nothing, the FTP server command
// and the Control panel command's preparation of the instrument (on fake sessions).
#include "instrument/model_band.h"
#include "options_fixture.h"
#include "shell/options/control_command.h"

#include <gtest/gtest.h>

using namespace vk::shell::options;
using namespace vk::instrument;
using vk::link::FakeDevice;
using Lines = std::vector<std::string>;

namespace {

class OptionsCommandsTest : public vk::testing::OptionsTest {};

} // namespace

TEST_F(OptionsCommandsTest, DateFormatAndLanguageItems) {
    GestionOptions(0, 39, 0);
    EXPECT_EQ(optionsState().FormatDate, 1);
    GestionOptions(0, 38, 0);
    EXPECT_EQ(optionsState().FormatDate, 0);
    for (int langue : {0, 2, 3, 4, 1}) {
        calls_.clear();
        GestionOptions(0, 42 + langue, 0);
        EXPECT_EQ(vk::shell::languageState().langue, langue);
        // The main window is retitled while the wait cursor shows.
        EXPECT_EQ(calls_, Lines{"ChangementLangue (wait)"});
    }
    EXPECT_FALSE(vk::ui::waitCursorShown());
}

TEST_F(OptionsCommandsTest, ItemsOutsideTheListDoNothing) {
    vk::shell::languageState().langue = 3;
    optionsState().FormatDate = 1;
    for (int item : {0, 28, 30, 32, 35, 37, 40, 41, 47, 48})
        GestionOptions(0, item, 0);
    EXPECT_EQ(vk::shell::languageState().langue, 3);
    EXPECT_EQ(optionsState().FormatDate, 1);
    EXPECT_EQ(dialog(), 0);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(prompter_.asked().empty());
    // Item 31 is the Excel export's panel.
    GestionOptions(0, 31, 0);
    EXPECT_EQ(calls_, Lines{"excelOptions"});
}

TEST_F(OptionsCommandsTest, FtpServerTellsTheInstrumentWhereToLogIn) {
    std::vector<std::filesystem::path> served;
    int result = 0;
    OptionsHooks h = recordingOptionsHooks();
    h.registerFtpServer = [&](const std::filesystem::path& folder) {
        served.push_back(folder);
        return result;
    };
    ScopedOptionsHooks hooks(h);
    auto device = connectFake();

    prompter_.folder("/srv/scope");
    GestionOptions(0, 34, 0);
    EXPECT_EQ(served, std::vector<std::filesystem::path>{"/srv/scope"});
    EXPECT_EQ(optionsState().dirFTPServer, "/srv/scope");
    EXPECT_EQ(optionsState().fTCPServer, 0);
    EXPECT_EQ(device->writes(),
              Lines{"SYST:COMM:SOCK:FTPS:ADDR \"192.168.0.5\",\"guestuser\",\"guestuser\"\r"});

    // Cancelling the folder choice ends the command.
    prompter_.cancel();
    GestionOptions(0, 34, 0);
    EXPECT_EQ(served.size(), 1u);

    // A failed registration shows message 33 and sends nothing.
    result = -3;
    prompter_.folder("/srv/other");
    GestionOptions(0, 34, 0);
    EXPECT_EQ(optionsState().fTCPServer, -3);
    EXPECT_EQ(calls_.back(), "Popup Error n° -133");
    EXPECT_EQ(device->writes().size(), 1u);

    // A log-in that would break out of its quoted field is not sent.
    result = 0;
    optionsState().ftpLogin = "guest\"user";
    prompter_.folder("/srv/scope");
    GestionOptions(0, 34, 0);
    EXPECT_EQ(served.size(), 3u);
    EXPECT_EQ(device->writes().size(), 1u);
}

TEST_F(OptionsCommandsTest, FtpServerWithoutTheServerAsksNothing) {
    GestionOptions(0, 34, 0);
    EXPECT_TRUE(prompter_.asked().empty());
    EXPECT_EQ(optionsState().fTCPServer, -1);
}

namespace {

struct ControlCase {
    const char* name;
    std::uint8_t family;
    std::int32_t model;
    std::string mode;      // reply to "\rDEV:MOD?\r"
    std::string transient; // reply to "CALC:TRAN:FREQ?\r"
    int answer;            // 0: no question expected; 1 Yes, 2 No
    Lines writes;          // after the link check
    int scope;             // ModeScopeActif afterwards (-7: untouched)
    Lines calls;
    double units;
};

const std::string kIdn = "\r*IDN?\r";
const std::string kMode = "\rDEV:MOD?\r";
const std::string kTransient = "CALC:TRAN:FREQ?\r";

} // namespace

TEST_F(OptionsCommandsTest, ControlPanelPreparationPerFamilyAndMode) {
    const ControlCase cases[] = {
        {"scope mode",
         'M',
         model::k9676,
         "SCOP",
         "0",
         0,
         {kMode, kTransient},
         1,
         {"loadControlPanel", "show"},
         22},
        {"transient mode on",
         'M',
         model::k9676,
         "SCOP",
         "1",
         0,
         {kMode, kTransient, "CALC:TRAN:FREQ 0\r"},
         1,
         {"loadControlPanel", "show"},
         22},
        {"logger, user goes on",
         'M',
         model::k9676,
         "LOG",
         "0",
         1,
         {kMode, "DEV:MOD SCOP\r", kTransient},
         1,
         {"loadControlPanel", "show"},
         22},
        {"logger, user declines", 'M', model::k9676, "LOG", "0", 2, {kMode}, 0, {}, 0},
        {"no reply counts as another mode", 'M', model::k9676, "", "0", 2, {kMode}, 0, {}, 0},
        {"Quillaven: no transient query",
         'M',
         model::k7366,
         "SCOP",
         "1",
         0,
         {kMode},
         1,
         {"loadControlPanel", "show"},
         24},
        {"Pavona IV",
         'M',
         model::k2936,
         "SCOP",
         "0",
         0,
         {kMode, kTransient},
         1,
         {"loadControlPanel", "show"},
         125},
        {"805: no mode query", 'M', model::k805, "LOG", "1", 0, {}, -7, {"loadControlPanel", "show"}, 22},
        {"older family: no mode query",
         'G',
         0,
         "LOG",
         "1",
         0,
         {},
         -7,
         {"loadControlPanel", "show modal"},
         22},
        {"KT7833 family: no mode query",
         'l',
         0,
         "LOG",
         "1",
         0,
         {},
         -7,
         {"loadControlPanel", "show modal"},
         22},
        {"KT6333 family: its own panel", 'a', 0, "LOG", "1", 0, {}, -7, {"openControl6333Panel"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetInstrumentGlobals();
        resetOptionsState();
        optionsState().ModeScopeActif = -7;
        calls_.clear();
        prompter_.clear();
        const auto sleepsBefore = fakeClock_.sleeps().size();
        auto device = connectFake();
        auto& st = instrumentGlobals().SetUp;
        st.FamilyCode = c.family;
        st.modelNumber = c.model;
        st.quillaven = c.model == model::k7366;
        st.pavonaIV = c.model == model::k2936;
        st.liveRun = 1;
        device->answer(kIdn, "DRL2672,V1.12\n\r").answer(kMode, c.mode).answer(kTransient, c.transient);
        if (c.answer) prompter_.button(c.answer);

        GestionOptions(0, 33, 0);

        Lines writes = device->writes();
        if (c.family == 'M') {
            ASSERT_FALSE(writes.empty());
            EXPECT_EQ(writes.front(), kIdn); // the link check of a current-family session
            writes.erase(writes.begin());
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(optionsState().ModeScopeActif, c.scope);
        EXPECT_EQ(calls_, c.calls);
        EXPECT_EQ(st.positionUnitsPerDivision, c.units);
        if (c.family == 'M' && !c.calls.empty()) {
            EXPECT_EQ(st.liveRun, 0);
        }
        EXPECT_EQ(prompter_.asked().size(), c.answer ? 1u : 0u);
        const auto sleeps = fakeClock_.sleeps();
        const Lines waited = [&] {
            Lines w;
            for (auto i = sleepsBefore; i < sleeps.size(); ++i)
                w.push_back(std::to_string(sleeps[i].count()));
            return w;
        }();
        Lines wantWaits;
        if (c.answer == 1) wantWaits.push_back("5000");
        if (std::find(c.writes.begin(), c.writes.end(), "CALC:TRAN:FREQ 0\r") != c.writes.end())
            wantWaits.push_back("1000");
        EXPECT_EQ(waited, wantWaits);
        EXPECT_FALSE(vk::ui::waitCursorShown());
    }
}

TEST_F(OptionsCommandsTest, ModeQuestionAndEyeDiagramMode) {
    auto device = connectFake();
    auto& st = instrumentGlobals().SetUp;
    st.FamilyCode = 'M';
    st.modelNumber = model::k9676;
    device->answer(kIdn, "DRL2672\n\r").answer(kMode, "LOG").answer(kTransient, "0");
    prompter_.escape();
    GestionOptions(0, 33, 0);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    const auto& q = prompter_.asked()[0];
    EXPECT_EQ(q.title, "Warning !");
    EXPECT_EQ(q.text,
              "The instrument must be in oscilloscope mode to do this command.\nDo you want to continue ?\n");
    EXPECT_EQ(q.buttons, (Lines{"Yes", "No"}));
    EXPECT_EQ(q.enterButton, 2);
    EXPECT_EQ(q.escapeButton, 2);
    EXPECT_EQ(optionsState().ModeScopeActif, 0);

    device->answer(kMode, "EYE\n\r");
    GestionOptions(0, 33, 0);
    EXPECT_EQ(optionsState().ModeScopeActif, 1);
    EXPECT_EQ(st.accumulationMode, 1);
}

TEST_F(OptionsCommandsTest, ControlPanelOpeningOutcomes) {
    auto device = connectFake();
    auto& st = instrumentGlobals().SetUp;
    st.FamilyCode = 'M';
    st.modelNumber = model::k9676;
    st.identificationText = "DRL2672,V1.12";
    device->answer(kIdn, "DRL2672\n\r").answer(kMode, "SCOP").answer(kTransient, "0");
    EXPECT_EQ(controlPanelTitle(), "Control : DRL2672,V1.12");

    // The settings cannot be read: the panel is not shown and the error is kept.
    loadResult_ = -1;
    GestionOptions(0, 33, 0);
    EXPECT_EQ(calls_, Lines{"loadControlPanel"});
    EXPECT_EQ(optionsState().ErrConfig, 1);

    // Already loaded: shown again, the instrument is not asked anything.
    OptionsHooks h = recordingOptionsHooks();
    h.showLoadedControlPanel = [this] {
        calls_.push_back("showLoadedControlPanel");
        return true;
    };
    ScopedOptionsHooks hooks(h);
    calls_.clear();
    const auto before = device->writes().size();
    GestionOptions(0, 33, 0);
    EXPECT_EQ(calls_, Lines{"showLoadedControlPanel"});
    EXPECT_EQ(device->writes().size(), before + 1); // the link check only

    // No instrument: the failed connection is OpenDev's to report; nothing else happens.
    resetInstrumentGlobals();
    calls_.clear();
    GestionOptions(0, 33, 0);
    EXPECT_EQ(calls_.back(), "GestionOptions 29");
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "showLoadedControlPanel"), 0);
}
