// The image and setup viewers: opening, the viewer menu (Copy, Save, Print, Exit), deleting on
// close only the files the program made, routing of setup files, and an instrument left alone.
#include "instrument/identification.h"
#include "instrument/instrument_globals.h"
#include "open_fixture.h"
#include "platform/link/fake_session.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/opener/trace_opener.h"
#include "shell/viewers/bitmap_image.h"
#include "shell/viewers/viewers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace vk::files::test {
namespace {

using shell::ViewerFile;
namespace viewer = shell::viewer;
namespace pn = shell::panel_number;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Viewers : public OpenerTest {
protected:
    fs::path png(const std::string& name, int height = 60, int width = 40) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(0x3366CC);
        const fs::path p = dir_ / name;
        EXPECT_TRUE(image.save(QString::fromStdString(p.string()), "PNG"));
        return p;
    }
    // The texts of the controls added to a setup viewer.
    static std::vector<std::string> texts(int panel) {
        std::vector<std::string> t;
        for (int id = viewer::ShownFile + 1; id < 400; ++id)
            if (ui::isControl(panel, id)) t.push_back(ui::stringValue(panel, id));
        return t;
    }
    static bool holds(const std::vector<std::string>& t, const std::string& s) {
        return std::find(t.begin(), t.end(), s) != t.end();
    }
    void menu(int panel, int item) { shell::GestionMenu(0, item, nullptr, panel); }
};

TEST_F(Viewers, ImageViewerLife) {
    ASSERT_TRUE(started_);
    const fs::path shown = png("Scan.tmp.png");
    const std::string original = readAll(shown);
    const int panel = shell::VisuImage(shown, 1);
    ASSERT_GT(panel, 0);
    EXPECT_EQ(ui::panelNumber(panel), pn::ImageViewerPanel);
    EXPECT_EQ(ui::panelTitle(panel), "Image : " + shown.string()); // the case is kept
    EXPECT_EQ(ui::stringValue(panel, viewer::ShownFile), shown.string());
    const ui::Rect r = ui::panelRect(panel);
    EXPECT_EQ(r.height, 60);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.top, 80 + 20 * 0);
    EXPECT_EQ(sh().nbBMP, 1);

    // Save as another name: the same bytes; the title names the copy, control 2 the file shown.
    prompter_.clear();
    prompter_.file(dir_ / "copy.png");
    menu(panel, viewer::Save);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    const auto& asked = prompter_.asked()[0];
    EXPECT_EQ(asked.kind, ui::Prompt::Kind::FileSave);
    EXPECT_EQ(asked.title, "Enter a filename to save in a file");
    EXPECT_EQ(asked.file.pattern, "Scan.tmp.png");
    EXPECT_TRUE(asked.file.restrictExtension);
    EXPECT_EQ(readAll(dir_ / "copy.png"), original);
    EXPECT_EQ(ui::panelTitle(panel), "Image : " + (dir_ / "copy.png").string());
    EXPECT_EQ(ui::stringValue(panel, viewer::ShownFile), shown.string());

    // An existing target is asked about; No shows the dialog again, cancel saves nothing.
    prompter_.clear();
    std::ofstream(dir_ / "other.png") << "keep";
    prompter_.file(dir_ / "other.png").no().cancel();
    menu(panel, viewer::Save);
    EXPECT_EQ(prompter_.asked().size(), 3u);
    EXPECT_EQ(prompter_.asked()[1].kind, ui::Prompt::Kind::Question);
    EXPECT_EQ(readAll(dir_ / "other.png"), "keep");
    // Saving onto the file itself leaves it whole.
    prompter_.clear();
    prompter_.file(shown).yes();
    menu(panel, viewer::Save);
    EXPECT_EQ(readAll(shown), original);
    EXPECT_TRUE(errors_.empty());

    // Copy puts the picture on the clipboard; Print goes to the print dialog.
    QGuiApplication::clipboard()->clear();
    menu(panel, viewer::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 60));
    prompter_.clear();
    prompter_.printTo(dir_ / "viewer.pdf");
    menu(panel, viewer::Print);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].kind, ui::Prompt::Kind::Printer);
    EXPECT_TRUE(fs::exists(dir_ / "viewer.pdf"));

    // Exit closes the viewer; the user's file stays, ".tmp" in its name or not.
    menu(panel, viewer::Quit);
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_TRUE(fs::exists(shown));
    menu(panel, 99); // any other id: nothing
}

TEST_F(Viewers, TransferFilesOfTheProgramGoWhenTheirViewerCloses) {
    ASSERT_TRUE(started_);
    const fs::path transfer = png("____b01_.tmpp");
    const int panel = shell::VisuImage(transfer, 0, ViewerFile::ProgramTemporary);
    ASSERT_GT(panel, 0);
    EXPECT_EQ(ui::panelTitle(panel), "Screencopy");
    EXPECT_EQ(ui::panelRect(panel).left, 80);
    // Save proposes the picture's own type, no name.
    prompter_.clear();
    prompter_.cancel();
    menu(panel, viewer::Save);
    EXPECT_EQ(prompter_.asked().at(0).file.pattern, "*.png");
    ui::raisePanelEvent(panel, ui::Event::Close);
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_FALSE(fs::exists(transfer));

    // A setup transfer file too; a user's setup file is kept.
    const fs::path setup = write("____z01_.tmp", std::string("#KT7833_4UP:") + std::string(138, '\0'));
    const int s = shell::VisuSetup(setup, 0, ViewerFile::ProgramTemporary);
    ASSERT_GT(s, 0);
    EXPECT_EQ(ui::panelRect(s).top, 80 + 20);
    menu(s, viewer::Quit);
    EXPECT_FALSE(fs::exists(setup));
    const fs::path mine = write("mine.tmp.cfg", std::string("#KT7833_4UP:") + std::string(138, '\0'));
    menu(shell::VisuSetup(mine, 1), viewer::Quit);
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_EQ(sh().nbBMP, 3);

    // Through the openers that the memory dialogs call: a transfer file in the work folder is the
    // program's; a file elsewhere is not, even opened with userFlag 0.
    const fs::path fetched = paths::workFolder() / "____b02_.tmp";
    fs::copy_file(png("copy.png"), fetched);
    openerServices().VisuImage(fetched, 0);
    ui::raisePanelEvent(ui::activePanel(), ui::Event::Close);
    EXPECT_FALSE(fs::exists(fetched));
    const fs::path elsewhere = png("elsewhere.tmp");
    openerServices().VisuImage(elsewhere, 0);
    ASSERT_EQ(ui::panelNumber(ui::activePanel()), pn::ImageViewerPanel);
    ui::raisePanelEvent(ui::activePanel(), ui::Event::Close);
    EXPECT_TRUE(fs::exists(elsewhere));
}

TEST_F(Viewers, PicturesThatCannotBeShown) {
    ASSERT_TRUE(started_);
    EXPECT_LT(shell::VisuImage(dir_ / "missing.png", 1), 0);
    EXPECT_LT(shell::VisuImage(write("text.png", std::string("not a picture")), 1), 0);
    EXPECT_EQ(errorNumbers(), (std::vector<int>{18, 7}));
    EXPECT_TRUE(fs::exists(dir_ / "text.png"));
}

TEST_F(Viewers, SetupFilesOpenWithTheirFamilysView) {
    ASSERT_TRUE(started_);
    // Through the opener by type, as the user opens it.
    std::string kt7833 = "#KT7833_4UP:";
    kt7833 += std::string(1, '\0') + std::string(1, '\x09') + std::string(138, '\0');
    const fs::path path = write("Bench.cfg", kt7833);
    EXPECT_EQ(SelectionFichier(path), 0);
    const int panel = ui::activePanel();
    ASSERT_EQ(ui::panelNumber(panel), pn::SetupViewerPanel);
    EXPECT_EQ(ui::panelTitle(panel), "Setup : " + path.string());
    const auto t = texts(panel);
    EXPECT_TRUE(holds(t, "KORVAL, KT7833"));
    EXPECT_TRUE(holds(t, "CH1/on"));
    EXPECT_TRUE(holds(t, "1.00 V"));
    EXPECT_TRUE(errors_.empty());

    // A current-family record by its size; a block form by its mark.
    const int current = shell::VisuSetup(write("rec.cfg", std::vector<std::uint8_t>(1640, 0)), 1);
    EXPECT_TRUE(holds(texts(current), "CH1/repos") || holds(texts(current), "CH1/off"));
    std::string block = "MY SETUP#41640" + std::string(1640, '\0');
    EXPECT_TRUE(holds(texts(shell::VisuSetup(write("block.cfg", block), 1)), "MY SETUP"));

    // A file that no view reads: message 7, the window stays, empty.
    const int bad = shell::VisuSetup(write("bad.cfg", std::string("hello")), 1);
    ASSERT_GT(bad, 0);
    EXPECT_TRUE(ui::isPanel(bad));
    EXPECT_TRUE(texts(bad).empty());
    EXPECT_EQ(errorNumbers(), std::vector<int>{7});
    // A missing file: message 18 and no window.
    EXPECT_LT(shell::VisuSetup(dir_ / "none.cfg", 1), 0);
    EXPECT_EQ(errorNumbers(), (std::vector<int>{7, 18}));
}

TEST_F(Viewers, ViewingSetupsLeavesTheConnectedInstrumentAlone) {
    ASSERT_TRUE(started_);
    auto& g = instrument::instrumentGlobals();
    auto device = std::make_shared<link::FakeDevice>();
    g.session = link::makeFakeSession(device);
    g.ouverture = 1;
    const auto id = instrument::identify("KORVAL,DRL9676,1.0,V3.50");
    instrument::applyIdentification(id, g.SetUp, g.tables);
    g.SetUp.FamilyCode = static_cast<std::uint8_t>(id.family);
    const auto state = g.SetUp;
    const auto volts = g.tables.cmdVolt;
    const auto times = g.tables.cmdTimeBase;
    const auto events = device->events();

    // A KT5833 file whose identification names another family and model.
    const std::string idn = "KORVAL,SCOPE,OX 12 34A";
    std::string file = idn + "#800000140" + std::string(120, '\x02');
    const int panel = shell::VisuSetup(write("old.cfg", file), 1);
    EXPECT_TRUE(holds(texts(panel), idn));
    std::string kt6333 = "KT6" + std::string(400, '\0');
    shell::VisuSetup(write("kt6.cfg", kt6333), 1);
    EXPECT_TRUE(errors_.empty());

    EXPECT_EQ(g.SetUp.FamilyCode, state.FamilyCode);
    EXPECT_EQ(g.SetUp.modelNumber, state.modelNumber);
    EXPECT_EQ(g.tables.cmdVolt, volts);
    EXPECT_EQ(g.tables.cmdTimeBase, times);
    EXPECT_EQ(device->events(), events);
    g.session.reset();
    g.ouverture = 0;
}

TEST_F(Viewers, BitmapOfADrawnImage) {
    ASSERT_TRUE(started_);
    QImage mono(9, 3, QImage::Format_Mono);
    mono.setColorTable({0xFF000000, 0xFFFFFFFF});
    mono.fill(1);
    mono.setPixel(4, 1, 0);
    const auto b = shell::platformBitmap(mono);
    EXPECT_EQ(b.bitsPerPixel, 1);
    EXPECT_EQ(b.colourTable, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
    const fs::path out = dir_ / "mono.bmp";
    ASSERT_TRUE(shell::SetBitmapToFile(out, mono));
    QImage back(QString::fromStdString(out.string()));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixelColor(4, 1), QColor(Qt::black));
    EXPECT_EQ(back.pixelColor(3, 1), QColor(Qt::white));
    QImage rgb(5, 2, QImage::Format_ARGB32);
    rgb.fill(QColor(10, 20, 30));
    EXPECT_EQ(shell::platformBitmap(rgb).bitsPerPixel, 24);
    EXPECT_FALSE(shell::SetBitmapToFile(dir_ / "empty.bmp", QImage()));
}

} // namespace
} // namespace vk::files::test
