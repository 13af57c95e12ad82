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
#include "shell/options/options_tab.h"
#include "shell/translate/traduc_dialogs.h"
#include "shell/viewers/viewers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

// Forgets what Qt's file dialogs keep between two openings (last folder, view mode, column widths,
// side panel width; the run's own settings, see test_run.cpp), so that the dialogs start as a first
// opening does.
void forgetFileDialogMemory() {
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
}

// Each entry of the chooser's side panel ("Computer", the home folder, ...) shown whole: as wide
// as the entry needs (Qt's own measure: icon, text and padding), and inside the panel.
std::vector<std::string> sidebarProblems(const QFileDialog& dialog, const std::string& where) {
    std::vector<std::string> out;
    const auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!sidebar || !sidebar->isVisibleTo(&dialog)) return {where + ": no side panel shown"};
    const QAbstractItemModel* model = sidebar->model();
    for (int row = 0; row < model->rowCount(sidebar->rootIndex()); ++row) {
        const QModelIndex entry = model->index(row, 0, sidebar->rootIndex());
        const QRect shown = sidebar->visualRect(entry);
        const int need = sidebar->sizeHintForIndex(entry).width();
        const std::string name = "side panel entry \"" + entry.data().toString().toStdString() + "\"";
        if (shown.width() < need)
            out.push_back(where + ": " + name + " shown " + std::to_string(shown.width()) + " of the " +
                          std::to_string(need) + " pixels it needs");
        if (shown.x() < 0 || shown.x() + need > sidebar->viewport()->width())
            out.push_back(where + ": " + name + " runs past its panel, " +
                          std::to_string(sidebar->viewport()->width()) + " wide");
    }
    return out;
}

// The whole window, frame included, inside the available area of its screen.
std::vector<std::string> screenProblems(const QWidget& window, const std::string& where) {
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (area.contains(frame)) return {};
    const auto rect = [](const QRect& r) {
        return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " +
               std::to_string(r.x()) + ", " + std::to_string(r.y());
    };
    return {where + ": " + rect(frame) + " outside the screen's available " + rect(area)};
}

// While it lives, each file chooser that is shown is handed to `check` once its showing is done, then
// closed; each print dialog that is shown opens its output file chooser (its "..." button), then is
// closed. Everything happens in the dialogs' own event loops, whatever the machine's speed.
class ChooserWatch final : public QObject {
public:
    explicit ChooserWatch(std::function<void(QFileDialog&)> check) : check_(std::move(check)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int choosersSeen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* chooser = qobject_cast<QFileDialog*>(watched)) {
            QMetaObject::invokeMethod(
                chooser,
                [this, chooser] {
                    ui::processEvents(); // what its showing posted (layout, resizing)
                    ++seen_;
                    check_(*chooser);
                    chooser->reject();
                },
                Qt::QueuedConnection);
        } else if (auto* print = qobject_cast<QPrintDialog*>(watched)) {
            QMetaObject::invokeMethod(
                print,
                [print] {
                    if (auto* browse = print->findChild<QToolButton*>(QStringLiteral("fileBrowser")))
                        browse->click(); // runs the chooser until the check closes it
                    print->reject();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(QFileDialog&)> check_;
    int seen_ = 0;
};

// The program's own file choosers (open, save, folder), built as the program builds them.
std::vector<std::pair<std::string, std::unique_ptr<QFileDialog>>>
ownChoosers(const std::filesystem::path& folder) {
    ui::FileRequest open;
    open.title = "Open";
    open.folder = folder;
    open.filters = {"Traces (*.trc)"};
    ui::FileRequest save = open;
    save.mode = ui::FileRequest::Mode::Save;
    save.pattern = "trace.trc";
    std::vector<std::pair<std::string, std::unique_ptr<QFileDialog>>> out;
    out.emplace_back("file chooser, open", ui::makeFileDialog(open, nullptr));
    out.emplace_back("file chooser, save", ui::makeFileDialog(save, nullptr));
    out.emplace_back("folder chooser", ui::makeFolderDialog("Folder", folder, nullptr));
    return out;
}

using ChooserCheck = std::function<std::vector<std::string>(const QFileDialog&, const std::string&)>;

// Every column heading of the detail view whole, every column in view, every entry of the side
// panel whole, and the whole chooser on the screen.
std::vector<std::string> wholeAndOnScreen(const QFileDialog& dialog, const std::string& name) {
    std::vector<std::string> out;
    const auto headers = dialog.findChildren<QHeaderView*>();
    if (std::none_of(headers.begin(), headers.end(),
                     [&](const QHeaderView* h) { return h->isVisibleTo(&dialog); }))
        out.push_back(name + ": no column headings shown");
    for (const auto& found : {vk::testing::headingProblems(&dialog, name), sidebarProblems(dialog, name),
                              screenProblems(dialog, name)})
        out.insert(out.end(), found.begin(), found.end());
    return out;
}

// `check` on every file chooser the program shows, in the language the toolkit speaks: its own, and
// the one Qt's print dialog opens.
std::vector<std::string> everyChooser(const std::filesystem::path& folder, const std::string& where,
                                      const ChooserCheck& check) {
    std::vector<std::string> problems;
    const auto add = [&](const QFileDialog& dialog, const std::string& name) {
        const auto found = check(dialog, name + where);
        problems.insert(problems.end(), found.begin(), found.end());
    };
    for (const auto& [name, dialog] : ownChoosers(folder)) {
        dialog->show();
        ui::processEvents();
        add(*dialog, name);
        dialog->hide();
    }
    // The print dialog as the program runs it, and the chooser of its output file.
    const std::string printChooser = "print dialog's file chooser";
    ChooserWatch watch([&](QFileDialog& chooser) { add(chooser, printChooser); });
    QPrinter printer;
    ui::QtPrompter().choosePrinter(printer, "Print");
    if (watch.choosersSeen() != 1) problems.push_back(printChooser + where + ": not shown");
    return problems;
}

std::string toolkitLanguageNow() {
    return " (toolkit language " + std::string(ui::toolkitLanguage()) + ")";
}

// Shows a file chooser of the program and closes it: Qt keeps its column and side panel widths for
// the next ones. `change` acts on it while it is shown, as the user would.
void openOnce(const std::filesystem::path& folder, const std::function<void(QFileDialog&)>& change = {}) {
    ui::FileRequest open;
    open.title = "Open";
    open.folder = folder;
    const auto dialog = ui::makeFileDialog(open, nullptr);
    dialog->show();
    ui::processEvents();
    if (change) change(*dialog);
}

// Qt's own file choosers, as a first opening shows them.
TEST_P(EveryPanelLayout, FileDialogs) {
    forgetFileDialogMemory();
    const auto found = everyChooser(home.path(), in("") + toolkitLanguageNow(), wholeAndOnScreen);
    EXPECT_TRUE(found.empty()) << joined(found);
}

// A language chosen while the program runs: the choosers opened next fit the new language's
// headings and side panel entries, although Qt keeps the widths of the last chooser, opened in the
// language of the start.
TEST_P(EveryPanelLayout, FileDialogsAfterALanguageChange) {
    forgetFileDialogMemory();
    openOnce(home.path());
    const int options = state().PanelTab[tab_page::Options];
    for (int langue = 0; langue < 5; ++langue) {
        if (langue == GetParam()) continue;
        ui::setValue(options, options::kTabLanguage, langue);
        options::GestionOptions2(options, options::kTabLanguage, ui::Event::Commit, 0, 0);
        const auto found = everyChooser(
            home.path(), in("") + ", then language " + std::to_string(langue) + toolkitLanguageNow(),
            wholeAndOnScreen);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A column the user once made very wide (Qt keeps its width): every chooser still lies within the
// available area of its screen (the test platform's screen is 800 pixels wide).
TEST_P(EveryPanelLayout, FileDialogsWithinTheScreen) {
    constexpr int kVeryWideColumn = 3000;
    forgetFileDialogMemory();
    openOnce(home.path(), [](QFileDialog& dialog) {
        // As a drag of the heading's edge does.
        if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
            view->header()->resizeSection(0, kVeryWideColumn);
        else
            ADD_FAILURE() << "no detail view";
    });
    const auto found = everyChooser(
        home.path(), in("") + toolkitLanguageNow(),
        [](const QFileDialog& dialog, const std::string& name) { return screenProblems(dialog, name); });
    EXPECT_TRUE(found.empty()) << joined(found);
}

// The view in which a chooser shows its files: its detail view, or its list in List view.
const QAbstractItemView* fileList(const QFileDialog& dialog) {
    for (const QString& name : {QStringLiteral("treeView"), QStringLiteral("listView")})
        if (const auto* view = dialog.findChild<QAbstractItemView*>(name); view && view->isVisibleTo(&dialog))
            return view;
    return nullptr;
}

// Beside the side panel entries `entries`: the chooser in the view `mode`, every column heading of
// the file list whole and every column in view (in Detail view), the file list at least `listWidth`
// wide, the chooser on the screen, and the side panel with what is left: each of its entries whole,
// unless the chooser is as wide as the screen's available area and the file list no wider than
// `fairShare` (in List view: what the same chooser gives it in Detail view, where its headings need
// it). A longer entry then scrolls in the panel, as in Qt's own dialog.
std::vector<std::string> listKeptBeside(const QStringList& entries, QFileDialog::ViewMode mode, int listWidth,
                                        std::optional<int> fairShare, const QFileDialog& dialog,
                                        const std::string& name) {
    const auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!sidebar || !sidebar->isVisibleTo(&dialog)) return {name + ": no side panel shown"};
    std::vector<std::string> out = vk::testing::headingProblems(&dialog, name);
    if (dialog.viewMode() != mode) out.push_back(name + ": not in the view mode Qt kept");
    const QAbstractItemView* list = fileList(dialog);
    if (!list) return {name + ": no file list shown"};
    if (list->width() < listWidth)
        out.push_back(name + ": file list " + std::to_string(list->width()) +
                      " pixels wide, Qt's own dialog gives it " + std::to_string(listWidth));
    const auto offScreen = screenProblems(dialog, name);
    out.insert(out.end(), offScreen.begin(), offScreen.end());
    const int screenLeft = dialog.screen()->availableGeometry().width() - dialog.frameGeometry().width();
    const int listLeft = fairShare ? list->width() - *fairShare : 0;
    QStringList listed;
    const QAbstractItemModel* model = sidebar->model();
    for (int row = 0; row < model->rowCount(sidebar->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, sidebar->rootIndex());
        const QString text = index.data().toString();
        listed.append(text);
        const int need = sidebar->sizeHintForIndex(index).width();
        if (need > sidebar->viewport()->width() && (screenLeft > 0 || listLeft > 0))
            out.push_back(name + ": side panel entry \"" + text.toStdString() + "\" shown " +
                          std::to_string(sidebar->viewport()->width()) + " of the " + std::to_string(need) +
                          " pixels it needs, the screen leaving " + std::to_string(screenLeft) +
                          " more and the file list " + std::to_string(list->width()) + " wide");
    }
    for (const QString& entry : entries)
        if (!listed.contains(entry))
            out.push_back(name + ": no side panel entry \"" + entry.toStdString() + "\"");
    return out;
}

// Qt's own chooser as a first opening shows it, with `folders` bookmarked and in the view `mode`:
// the width it gives its file list. Qt keeps the bookmarks and the mode for the next choosers.
int qtsOwnFileListWidth(const std::filesystem::path& folder,
                        const std::vector<std::filesystem::path>& folders, QFileDialog::ViewMode mode) {
    forgetFileDialogMemory();
    QFileDialog dialog(nullptr, QStringLiteral("Open"), QString::fromStdString(folder.string()));
    QList<QUrl> urls = dialog.sidebarUrls();
    for (const auto& f : folders)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(f.string())));
    dialog.setSidebarUrls(urls);
    dialog.setViewMode(mode);
    dialog.show();
    ui::processEvents();
    const QAbstractItemView* list = fileList(dialog);
    return list ? list->width() : 0;
}

// The width of the screen a run of these tests was started with (none: the platform's own).
constexpr const char* kScreenWidthVariable = "VKDORAN_TEST_SCREEN_WIDTH";

// Bookmarked folders, in the view `mode` (Qt keeps both for the next choosers): four whose names
// begin alike and one with a long name. A name of 20 characters fits beside the file list on the
// test platform's screen, 800 pixels wide; beside longer ones the file list keeps its room, at least
// what Qt's own dialog gives it, and the side panel gets the rest.

std::vector<std::string> longAndAlikeEntries(const std::filesystem::path& home, QFileDialog::ViewMode mode,
                                             const std::string& where) {
    std::vector<std::string> problems;
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    if (const char* asked = std::getenv(kScreenWidthVariable); asked && std::atoi(asked) != screenWidth)
        problems.push_back(where + ": a screen " + std::to_string(screenWidth) + " pixels wide, not " +
                           asked);
    QStringList alike;
    std::vector<std::filesystem::path> folders;
    for (const char* day : {"lundi", "mardi", "mercredi", "jeudi"}) {
        alike.append(QStringLiteral("Mesures_oscilloscope_") + day);
        folders.push_back(home / alike.back().toStdString());
        std::filesystem::create_directories(folders.back());
    }
    for (const int length : {20, 50, 70, 100}) {
        const QString longName(length, u'n');
        std::vector<std::filesystem::path> bookmarked = folders;
        bookmarked.push_back(home / longName.toStdString());
        std::filesystem::create_directories(bookmarked.back());
        const std::string here = where + ", a side panel entry of " + std::to_string(length) + " characters" +
                                 toolkitLanguageNow();
        // In List view, each chooser's file list as Detail view shows it.
        std::map<std::string, int> detailWidths;
        if (mode == QFileDialog::List) {
            qtsOwnFileListWidth(home, bookmarked, QFileDialog::Detail);
            everyChooser(home, here, [&](const QFileDialog& dialog, const std::string& name) {
                if (const QAbstractItemView* list = fileList(dialog)) detailWidths[name] = list->width();
                return std::vector<std::string>{};
            });
        }
        const int listWidth = qtsOwnFileListWidth(home, bookmarked, mode);
        if (listWidth <= 0) problems.push_back(here + ": Qt's own dialog shows no file list");
        openOnce(home); // an earlier opening of the program's, whose widths Qt keeps
        const auto found = everyChooser(home, here, [&](const QFileDialog& dialog, const std::string& name) {
            std::optional<int> fairShare;
            if (mode == QFileDialog::List) fairShare = detailWidths.count(name) ? detailWidths[name] : 0;
            return listKeptBeside(alike + QStringList{longName}, mode, listWidth, fairShare, dialog, name);
        });
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

TEST_P(EveryPanelLayout, FileDialogsWithALongSidePanelEntry) {
    const auto found = longAndAlikeEntries(home.path(), QFileDialog::Detail, in(", Detail view"));
    EXPECT_TRUE(found.empty()) << joined(found);
}

// Qt keeps the view mode a user picked in a chooser: in List view the detail view is hidden.
TEST_P(EveryPanelLayout, FileDialogsInListViewWithALongSidePanelEntry) {
    const auto found = longAndAlikeEntries(home.path(), QFileDialog::List, in(", List view"));
    EXPECT_TRUE(found.empty()) << joined(found);
}

// The same on a screen of 1024 x 768 pixels, the offscreen platform's screen as its configuration
// sets it, in a run of this program of its own: the side panel's entries whole beside a file list
// that keeps its room, in both view modes and in all five languages.
TEST(FileDialogsOnAWiderScreen, LongAndAlikeSidePanelEntriesInBothViewModes) {
    constexpr int kWidth = 1024, kHeight = 768;
    constexpr int kRunMs = 300000;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kWidth)
                   .arg(kHeight)
                   .toUtf8());
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(kScreenWidthVariable), QString::number(kWidth));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=FiveLanguages/EveryPanelLayout.FileDialogsWithALongSidePanelEntry/*:"
                        "FiveLanguages/EveryPanelLayout.FileDialogsInListViewWithALongSidePanelEntry/*")});
    const bool finished = run.waitForFinished(kRunMs);
    if (!finished) run.kill(), run.waitForFinished();
    const std::string output = run.readAll().toStdString();
    EXPECT_TRUE(finished && run.exitCode() == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 10 tests."), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, EveryPanelLayout, ::testing::Values(0, 1, 2, 3, 4));

} // namespace
} // namespace vk::shell::test
