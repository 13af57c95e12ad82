// Every panel of the program in each of the five languages, as the user sees it: each panel is
// opened the way the program opens it (with the texts it sets when it opens it), then every text
// must fit its control, no two visible controls may overlap and every control must lie inside its
// window. The Control panels are filled for each family; setup viewers show a file of each family.
#include "control_fixture.h"
#include "shell/shell_fixture.h"
#include "support/layout_problems.h"

#include "analysis/excel/excel_export.h"
#include "analysis/ui/analysis_ids.h"
#include "analysis/ui/function_dialog.h"
#include "control/older/control6333_panel.h"
#include "control/older/older_ids.h"
#include "instrument/volt_time_tables.h"
#include "platform/ui/qt_prompter.h"
#include "platform/ui/toolkit_language.h"
#include "platform/ui/uir_format.h"
#include "shell/colours/colours_dialog.h"
#include "shell/edit/inserted_text.h"
#include "shell/graph_windows/save_dialog.h"
#include "shell/help/gestion_aide.h"
#include "shell/opener/window_openers.h"
#include "shell/translate/traduc_dialogs.h"
#include "shell/viewers/viewers.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QPixmap>
#include <QSettings>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace vk::shell::test {
namespace {

using vk::testing::joined;
using vk::testing::layoutProblems;
namespace inst = vk::instrument;

// The read-back answers of every family (the Control panel tests' own), after the identification.
struct EveryFamilyReadBack : vk::testing::ControlTest {
    using ControlTest::answerReadBack;
};
void answerReadBack(link::FakeDevice& d) {
    d.answer("\r*IDN?\r", "KORVAL,DRL9676,0,3.00\r");
    EveryFamilyReadBack::answerReadBack(d);
}

// An instrument of the Control panel's families.
struct Instrument {
    const char* name;
    std::uint8_t family;
    std::int32_t modelNumber;
    double firmware;
    int mask;
    std::function<void(inst::InstrumentState&)> flags;
    std::size_t recordSize = 1640; // current family: the settings record it sends
};

const Instrument kInstruments[] = {
    {"DRL2972", inst::kFamilyCurrent, inst::model::k9976, 3.0, 3, {}},
    {"DRL9676 2.9", inst::kFamilyCurrent, inst::model::k9676, 2.9, 15, {}},
    {"805", inst::kFamilyCurrent, inst::model::k805, 2.0, 3, {}, 572},
    {"Quillaven", inst::kFamilyCurrent, inst::model::k7366, 3.0, 3, [](auto& s) { s.quillaven = 1; }, 1208},
    {"middle generation", inst::kFamilyCurrent, 5504, 3.1, 15, [](auto& s) { s.middleGeneration = 1; }},
    {"Pavona IV", inst::kFamilyCurrent, inst::model::k2936, 3.0, 9,
     [](auto& s) {
         s.pavonaIV = 1;
         s.upperLine = 1;
         s.networkFramesAvailable = 1;
     },
     1360},
    {"KT5833 A", 'A', 0, 1.0, 3, {}},
    {"KT5833 G", 'G', 0, 1.0, 3, {}},
    {"KT5833 C", 'C', 0, 1.0, 3, {}},
    {"KT7833", inst::kFamilyKT7833, 0, 1.0, 3, {}},
};

class EveryPanelLayout : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        writeConfig(configText([](config::ConfigData& d) { d.langue = GetParam(); }));
        prompts.no();
        startWithScript();
        prompts.clear();
        uir = state().directory / kResourceFileName;
    }
    void TearDown() override {
        auto& g = inst::instrumentGlobals();
        g.session.reset();
        g.ouverture = 0;
        ShellTest::TearDown();
    }
    std::string in(const std::string& what) const {
        return what + " (language " + std::to_string(GetParam()) + ")";
    }

    // The panel and, for its tab controls, the page shown.
    void check(int panel, const std::string& name) {
        ui::processEvents();
        QWidget* widget = ui::panelWidget(panel);
        const auto found = layoutProblems(widget, in(name));
        // VKDORAN_LAYOUT_PICTURES=<folder>: each panel checked is also saved there as a picture.
        if (const char* folder = std::getenv("VKDORAN_LAYOUT_PICTURES")) {
            std::string file = in(name);
            for (char& c : file)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            widget->grab().save(QString::fromStdString(std::string(folder) + "/" + file + ".png"));
        }
        problems.insert(problems.end(), found.begin(), found.end());
        checked.insert(ui::panelNumber(panel));
    }

    std::shared_ptr<link::FakeDevice> connect(const Instrument& m) {
        auto device = std::make_shared<link::FakeDevice>(link::InterfaceType::Tcpip);
        auto& g = inst::instrumentGlobals();
        g.session = link::makeFakeSession(device);
        g.ouverture = 1;
        auto& s = g.SetUp;
        s = inst::InstrumentState{};
        s.FamilyCode = m.family;
        s.modelNumber = m.modelNumber;
        s.channelMask = m.mask;
        s.positionUnitsPerDivision = 22;
        s.recordLength = 2500;
        s.firmwareVersion = m.firmware;
        if (m.flags) m.flags(s);
        if (m.family == inst::kFamilyCurrent) g.tables = inst::currentFamilyTables(inst::TimeBasePatch::None);
        answerReadBack(*device);
        if (m.recordSize != 1640)
            device->answer("\rSYST:SET?\r", vk::testing::blockReply(std::string(m.recordSize, '\0')));
        return device;
    }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto path = home.path() / name;
        vk::test::spit(path, bytes);
        return path;
    }

    std::filesystem::path uir;
    std::vector<std::string> problems;
    std::set<int> checked;
};

TEST_P(EveryPanelLayout, ControlPanelOfEveryFamily) {
    for (const auto& m : kInstruments) {
        auto device = connect(m);
        ASSERT_EQ(options::optionsHooks().loadControlPanel(), 0) << m.name << joined(device->writes());
        const int panel = control::controlPanel();
        ASSERT_GT(panel, 0) << m.name;
        ui::displayPanel(panel);
        check(panel, std::string("Control panel, ") + m.name);
        ui::discardPanel(panel);
        state().FenPrinc[control::cp::kPanelNumber] = 0;
    }
    // The KT6333 family's own panel.
    connect({"KT6333", inst::kFamilyKT6333, 0, 1.0, 15, {}});
    options::optionsHooks().openControl6333Panel();
    const int p6333 = panelHandle(control::older::control6333::Panel);
    if (p6333 > 0) {
        check(p6333, "Control panel, KT6333");
        ui::removePopup(p6333);
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(EveryPanelLayout, SetupViewerWithAFileOfEachFamily) {
    std::string kt7833 = "#KT7833_4UP:" + std::string(22, '\0');
    kt7833[12 + 1] = 9;
    kt7833[12 + 10] = 20;
    std::string kt5833 = "KORVAL,SCOPE,OX 12 34A#800000140" + std::string(120, '\x02');
    std::string kt6333 = "KT6" + std::string(400, '\0');
    kt6333[3 + 36] = 0;
    const std::pair<const char*, std::string> files[] = {
        {"current family 1640", vk::testing::FullRecord::plain().bytes},
        {"current family 1208", std::string(1208, '\0')},
        {"current family 1360", std::string(1360, '\x11')},
        {"KT5833", kt5833},
        {"KT6333", kt6333},
        {"KT7833", kt7833},
    };
    int k = 0;
    for (const auto& [name, bytes] : files) {
        const int panel = VisuSetup(write("s" + std::to_string(k++) + ".cfg", bytes), 1);
        ASSERT_GT(panel, 0) << name;
        check(panel, std::string("setup viewer, ") + name);
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(EveryPanelLayout, PersistenceWindow) {
    std::string file(44044, '\x1e');
    file.replace(0, 44, std::string(44, '\0'));
    file[3] = 18;                                       // 1 ms
    file.replace(4, 4, std::string("\x3f\x80\0\0", 4)); // vertical factor 1.0
    file[23] = 8;                                       // 1 V
    file[30] = 'V';
    file[34] = 48;
    OuverturePersistance(write("a.per", file), 1);
    // The second layer two divisions higher: its position marker stands apart from the first's.
    file.replace(12, 8, std::string("\x40\x46\0\0\0\0\0\0", 8)); // 44.0
    OuverturePersistance(write("b.per", file), 1);
    ASSERT_GT(state().nb_panel, 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text;
    EXPECT_GT(state().Info[static_cast<std::size_t>(state().grafic)].refControl, 0);
    check(windowPanel(state().grafic), "persistence window");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(EveryPanelLayout, DialogsAsTheProgramRetitlesThem) {
    // The function dialog with each of its pages.
    analysis::openFunctionDialog();
    const int function = ui::topPopupPanel();
    ASSERT_GT(function, 0);
    check(function, "function dialog");
    for (int page = 0; page < ui::tabPageCount(function, analysis::ids::function_panel::Tabs); ++page) {
        ui::setActiveTabPage(function, analysis::ids::function_panel::Tabs, page);
        check(ui::tabPagePanel(function, analysis::ids::function_panel::Tabs, page),
              "function dialog, page " + std::to_string(page));
    }
    ui::removePopup(function);
    ui::discardPanel(function);

    // The Excel panel.
    analysis::excel::showExcelPanel();
    const int excel = panelHandle(panel_number::ExcelPanel);
    ASSERT_GT(excel, 0);
    check(excel, "Excel panel");

    // About.
    help::GestionAide(0, cmd::HelpAbout, nullptr, mainPanel());
    const int splash = panelHandle(panel_number::SplashPanel);
    check(splash, "About");
    if (ui::topPopupPanel() == splash) ui::removePopup(splash);

    // The import and export dialogs of each family.
    auto& g = inst::instrumentGlobals();
    for (const std::uint8_t family : {inst::kFamilyCurrent, inst::kFamilyKT6333}) {
        g.SetUp.FamilyCode = family;
        const int p = ui::loadPanel(0, uir, import6333_panel::Number);
        ASSERT_GT(p, 0);
        TraducImporter6333(p);
        ui::displayPanel(p);
        check(p, family == inst::kFamilyCurrent ? "import, current family" : "import, KT6333");
        ui::discardPanel(p);
    }
    const std::pair<int, void (*)(int)> retitled[] = {
        {import_panel::Number, TraducImporter},
        {export6333_panel::Number, TraducExporter6333},
        {panel_number::TraceNumberPanel, TraducNumFichier},
        {panel_number::ColoursPanel, TraducCouleur},
        {panel_number::InsertTextPanel, edit::TraducInserertexte}};
    for (const auto& [number, traduc] : retitled) {
        const int p = ui::loadPanel(0, uir, number);
        ASSERT_GT(p, 0) << number;
        traduc(p);
        ui::displayPanel(p);
        check(p, ui::panelTitle(p));
        ui::discardPanel(p);
    }
    for (const int kind : {0, 19}) {
        const int save = ui::loadPanel(0, uir, panel_number::SaveTracesPanel);
        TraducSelection(save, kind);
        ui::displayPanel(save);
        check(save, "trace selection");
        ui::discardPanel(save);
    }

    // Every other panel as the resource file gives it.
    const auto resource = ui::loadResource(uir);
    ASSERT_TRUE(resource.file) << resource.error;
    for (const auto& [number, def] : resource.file->panels) {
        if (checked.count(number) || number == panel_number::MainPanel ||
            number == panel_number::StatusBarPanel)
            continue;
        const int p = ui::loadPanel(0, uir, number);
        ASSERT_GT(p, 0) << def->name;
        ui::displayPanel(p);
        check(p, def->name);
        ui::discardPanel(p);
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Forgets what Qt's file dialogs keep between two openings (last folder, view mode, column widths;
// the run's own settings, see test_run.cpp), so that the dialogs start as a first opening does.
void forgetFileDialogMemory() {
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
}

// Qt's own file chooser and folder chooser, built as the program builds them, in the language the
// toolkit speaks: every column heading of their detail view whole, every column in view.
TEST_P(EveryPanelLayout, FileDialogs) {
    forgetFileDialogMemory();
    ui::FileRequest open;
    open.title = "Open";
    open.folder = home.path();
    open.filters = {"Traces (*.trc)"};
    ui::FileRequest save = open;
    save.mode = ui::FileRequest::Mode::Save;
    save.pattern = "trace.trc";
    const std::string where = " (toolkit language " + std::string(ui::toolkitLanguage()) + ")";
    const std::pair<std::string, std::unique_ptr<QFileDialog>> dialogs[] = {
        {"file chooser, open", ui::makeFileDialog(open, nullptr)},
        {"file chooser, save", ui::makeFileDialog(save, nullptr)},
        {"folder chooser", ui::makeFolderDialog("Folder", home.path(), nullptr)},
    };
    for (const auto& [name, dialog] : dialogs) {
        dialog->show();
        ui::processEvents();
        const auto headers = dialog->findChildren<QHeaderView*>();
        EXPECT_TRUE(std::any_of(headers.begin(), headers.end(),
                                [&](const QHeaderView* h) { return h->isVisibleTo(dialog.get()); }))
            << name << ": no column headings shown";
        const auto found = vk::testing::headingProblems(dialog.get(), in(name) + where);
        problems.insert(problems.end(), found.begin(), found.end());
        dialog->hide();
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, EveryPanelLayout, ::testing::Values(0, 1, 2, 3, 4));

} // namespace
} // namespace vk::shell::test
