// Services around the panels: wait cursor, tray icon, clipboard bitmaps, printing.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/ui/scripted_prompter.h"
#include "ui_fixture.h"

namespace vk::ui::test {
namespace {

TEST(UiCursor, WaitCursorNestsAndGivesWayToPopups) {
    EXPECT_FALSE(waitCursorShown());
    {
        WaitCursor outer;
        EXPECT_TRUE(waitCursorShown());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner;
            NormalCursor dialog;
            EXPECT_FALSE(waitCursorShown());
        }
        EXPECT_TRUE(waitCursorShown());
        outer.release();
        EXPECT_FALSE(waitCursorShown());
    }
    EXPECT_FALSE(waitCursorShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(UiTray, AbsentTrayStillTakesItsMenuAndCallback) {
    std::vector<std::pair<Event, int>> got;
    TrayIcon tray("vkdoran.ico", "VK-DORAN version 6.3",
                  [&](Event e, int item) { got.emplace_back(e, item); });
    EXPECT_FALSE(tray.shown()) << "the offscreen platform has no system tray";
    EXPECT_EQ(tray.addMenuItem("Quit"), 1);
    EXPECT_EQ(tray.menuItemLabel(1), "Quit");
    tray.trigger(1);
    tray.trigger(2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(Event::TrayMenu, 1));
}

TEST_F(UiTest, ClipboardGetsTheBitmapOfAPanelOrControl) {
    int p = load(3);
    setPanelBackground(p, 0x00FF00);
    ASSERT_EQ(copyPanelToClipboard(p), kOk);
    QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(400, 24));
    EXPECT_EQ(img.pixel(390, 20) & 0xFFFFFF, 0x00FF00u);
    int main = load(1);
    ASSERT_EQ(copyControlToClipboard(main, 16), kOk);
    img = QGuiApplication::clipboard()->image();
    EXPECT_EQ(img.size(), QSize(20, 20));
    EXPECT_EQ(copyPanelToClipboard(9999), kErrBadPanel);
    EXPECT_EQ(copyControlToClipboard(main, 99), kErrBadControl);
}

TEST_F(UiTest, PrintingGoesThroughThePrintDialogToAPdf) {
    int p = load(1);
    auto pdf = folder / "out.pdf";
    ScriptedPrompter script;
    script.printTo(pdf).cancel();
    ScopedPrompter use(script);
    PrintSettings settings{1, 0};
    ASSERT_EQ(printPanel(p, PrintOptions{false, true, "Graph1"}, settings), kOk);
    QFile f(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    EXPECT_EQ(settings.landscape, 1) << "the settings come back from the printer";
    EXPECT_EQ(script.asked().at(0).kind, Prompt::Kind::Printer);
    EXPECT_EQ(script.asked().at(0).title, "Graph1");
    // Cancelled: nothing printed, settings untouched.
    settings = PrintSettings{0, 1};
    EXPECT_EQ(printPanel(p, PrintOptions{true, false, "x"}, settings), kErrCancelled);
    EXPECT_EQ(settings.duplex, 1);
    EXPECT_EQ(printPanel(9999, PrintOptions{}, settings), kErrBadPanel);
}

} // namespace
} // namespace vk::ui::test
