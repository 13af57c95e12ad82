// Events: callbacks bound by name get the right events and data; keys, mouse, timers, menus,
// pop-ups through the scripted prompter, waiting for the user, calls posted from other threads.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "platform/ui/qt_prompter.h"
#include "platform/ui/scripted_prompter.h"
#include "ui_fixture.h"

namespace vk::ui::test {
namespace {

// Handles events until pred holds or two seconds pass (a guard, not a timing assertion).
template <class Pred> bool waitFor(Pred pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!pred() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

TEST_F(UiTest, CallbacksBoundByNameGetPanelControlEventAndData) {
    int p = load(1);
    qobject_cast<QAbstractButton*>(controlWidget(p, 2))->click();
    ASSERT_EQ(controlEvents.events.size(), 1u);
    EXPECT_EQ(controlEvents.events[0].panel, p);
    EXPECT_EQ(controlEvents.events[0].control, 2);
    EXPECT_EQ(controlEvents.events[0].event, Event::Commit);
    controlEvents.events.clear();

    // The user picks item 2 of the ring: value changed, then commit, with the index.
    auto* ring = qobject_cast<QComboBox*>(controlWidget(p, 6));
    ring->setCurrentIndex(2);
    emit ring->activated(2);
    EXPECT_EQ(controlEvents.kinds(), (std::vector<Event>{Event::ValueChanged, Event::Commit}));
    EXPECT_EQ(controlEvents.events[1].d1, 2);
    EXPECT_EQ(intValue(p, 6), 30);
    controlEvents.events.clear();

    // Programmatic changes raise nothing.
    setValue(p, 6, 10);
    setValue(p, 3, "typed");
    setValue(p, 11, 500);
    setCurrentIndex(p, 7, 1);
    setActiveTabPage(p, 13, 1);
    EXPECT_TRUE(controlEvents.events.empty());

    // Text typed in a string control commits once when editing ends with a change.
    auto* edit = qobject_cast<QLineEdit*>(controlWidget(p, 3));
    edit->setText("192");
    emit edit->editingFinished();
    emit edit->editingFinished();
    EXPECT_EQ(controlEvents.count(Event::Commit), 1);
    controlEvents.events.clear();

    // The scroll bar moved by the user: value changed and commit, with its position.
    auto* bar = qobject_cast<QScrollBar*>(controlWidget(p, 11));
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(controlEvents.kinds(), (std::vector<Event>{Event::ValueChanged, Event::Commit}));
    EXPECT_EQ(controlEvents.events[1].d1, 1500);

    // A name registered after loading is found when the event comes; an unknown name does nothing.
    setControlCallback(p, 2, "Later");
    qobject_cast<QAbstractButton*>(controlWidget(p, 2))->click();
    Recorder later;
    ScopedCallback scoped("Later", later.callback());
    qobject_cast<QAbstractButton*>(controlWidget(p, 2))->click();
    EXPECT_EQ(later.count(Event::Commit), 1);
}

TEST_F(UiTest, MouseEventsGoToTheControlThenThePanel) {
    int p = load(1);
    setActivePanel(p);
    panelEvents.events.clear();
    QWidget* decoration = controlWidget(p, 15); // at top 200, left 100
    mouse(decoration, QEvent::MouseMove, {5, 7});
    mouse(decoration, QEvent::MouseButtonPress, {5, 7});
    mouse(decoration, QEvent::MouseButtonRelease, {5, 7});
    mouse(decoration, QEvent::MouseButtonPress, {5, 7}, Qt::RightButton);
    mouse(decoration, QEvent::MouseButtonRelease, {5, 7}, Qt::RightButton);
    EXPECT_EQ(controlEvents.kinds(),
              (std::vector<Event>{Event::MousePointerMove, Event::LeftClick, Event::LeftClickUp,
                                  Event::RightClick, Event::RightClickUp}));
    for (auto& e : controlEvents.events) {
        EXPECT_EQ(e.control, 15);
        EXPECT_EQ(e.d1, 207) << "y in panel coordinates";
        EXPECT_EQ(e.d2, 105) << "x in panel coordinates";
    }
    // Buttons and clicks reach the panel callback too (control 0); pointer moves do not.
    EXPECT_EQ(panelEvents.kinds(), (std::vector<Event>{Event::LeftClick, Event::LeftClickUp,
                                                       Event::RightClick, Event::RightClickUp}));
    EXPECT_EQ(panelEvents.events[3].control, 0);
    EXPECT_EQ(panelEvents.events[3].d1, 207);
    // A control callback that swallows the event keeps it from the panel.
    panelEvents.events.clear();
    controlEvents.result = 1;
    mouse(decoration, QEvent::MouseButtonRelease, {1, 1}, Qt::RightButton);
    EXPECT_TRUE(panelEvents.events.empty());
    controlEvents.result = 0;
    // Clicking the panel's background.
    mouse(panelWidget(p), QEvent::MouseButtonRelease, {400, 290}, Qt::RightButton);
    ASSERT_EQ(panelEvents.events.size(), 1u);
    EXPECT_EQ(panelEvents.events[0].d1, 290);
    EXPECT_EQ(panelEvents.events[0].d2, 400);
}

TEST_F(UiTest, KeysCarryCtrlAndShiftAndReachThePanelCallback) {
    int p = load(1);
    QWidget* button = controlWidget(p, 2);
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        QString text;
        int expect;
    } cases[] = {
        {Qt::Key_N, Qt::ControlModifier, "n", 'N' | key::Ctrl},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "C", 'C' | key::Ctrl | key::Shift},
        {Qt::Key_Plus, Qt::ControlModifier, "+", '+' | key::Ctrl},
        {Qt::Key_Minus, Qt::ControlModifier, "-", '-' | key::Ctrl},
        {Qt::Key_F4, Qt::ControlModifier, "", key::f(4) | key::Ctrl},
        {Qt::Key_F5, Qt::ShiftModifier, "", key::f(5) | key::Shift},
        {Qt::Key_F1, Qt::NoModifier, "", key::F1},
        {Qt::Key_Backspace, Qt::NoModifier, "", key::Backspace},
        {Qt::Key_Period, Qt::NoModifier, ".", '.'},
    };
    for (const Case& c : cases) {
        controlEvents.events.clear();
        panelEvents.events.clear();
        keyPress(button, c.qtKey, c.mods, c.text);
        ASSERT_EQ(controlEvents.events.size(), 1u) << c.expect;
        EXPECT_EQ(controlEvents.events[0].event, Event::KeyPress);
        EXPECT_EQ(controlEvents.events[0].d1, c.expect);
        ASSERT_EQ(panelEvents.events.size(), 1u);
        EXPECT_EQ(panelEvents.events[0].d1, c.expect);
        EXPECT_EQ(key::code(c.expect) | (c.expect & key::ModifierMask), c.expect);
    }
    // A key on a tab page goes on to the panel holding the tab control.
    panelEvents.events.clear();
    keyPress(controlWidget(tabPagePanel(p, 13, 0), 2), Qt::Key_O, Qt::ControlModifier, "o");
    ASSERT_EQ(panelEvents.events.size(), 1u);
    EXPECT_EQ(panelEvents.events[0].panel, p);
    EXPECT_EQ(panelEvents.events[0].d1, 'O' | key::Ctrl);
    // Keys with the focus on the panel itself; a bare modifier is no key.
    panelEvents.events.clear();
    keyPress(panelWidget(p), Qt::Key_Shift, Qt::ShiftModifier);
    keyPress(panelWidget(p), Qt::Key_S, Qt::ControlModifier, "s");
    EXPECT_EQ(panelEvents.kinds(), std::vector<Event>{Event::KeyPress});
    // A swallowed key goes no further.
    panelEvents.events.clear();
    controlEvents.result = 1;
    keyPress(button, Qt::Key_X, Qt::ControlModifier, "x");
    EXPECT_TRUE(panelEvents.events.empty());
}

TEST_F(UiTest, EscapeCommitsThePanelsCloseControl) {
    auto file = write("close.uir", R"({"format":"vkdoran-uir","version":1,"panels":[
        {"number":1,"closeControl":3,"controls":[
          {"number":2,"kind":"string","top":5,"left":5,"callback":"Ctl"},
          {"number":3,"kind":"command","label":"Quit","top":40,"left":5,"callback":"Ctl"}]}]})");
    int p = loadPanel(0, file, 1);
    keyPress(controlWidget(p, 2), Qt::Key_Escape);
    ASSERT_EQ(controlEvents.count(Event::Commit), 1);
    EXPECT_EQ(controlEvents.first(Event::Commit)->control, 3);
}

TEST_F(UiTest, TimerTicksReachTheCallback) {
    int p = load(1);
    setTimerEnabled(p, 12, true);
    EXPECT_TRUE(waitFor([&] { return controlEvents.count(Event::TimerTick) >= 2; }));
    setTimerEnabled(p, 12, false);
    EXPECT_EQ(controlEvents.first(Event::TimerTick)->control, 12);
}

TEST_F(UiTest, DraggedMarkerReportsItsNewPlace) {
    int main = load(1);
    int graph = load(2, main);
    QWidget* marker = controlWidget(graph, 3); // at top 40, left 2, dragged vertically only
    drag(marker, {4, 4}, {30, 64});
    const Recorded* drop = controlEvents.first(Event::MarkerReleased);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->d1, 100) << "new top";
    EXPECT_EQ(drop->d2, 2) << "left unchanged";
    EXPECT_EQ(controlRect(graph, 3).top, 100);
}

TEST_F(UiTest, TreeDoubleClickOnAFolderExpandsBeforeTheDoubleClick) {
    int p = load(1);
    auto* tree = qobject_cast<QTreeWidget*>(controlWidget(p, 8));
    displayPanel(p);
    tree->collapseAll();
    QRect folder = tree->visualItemRect(tree->topLevelItem(0));
    controlEvents.events.clear();
    mouse(tree->viewport(), QEvent::MouseButtonDblClick, folder.center());
    auto kinds = controlEvents.kinds();
    auto expand = std::find(kinds.begin(), kinds.end(), Event::ItemExpand);
    auto dbl = std::find(kinds.begin(), kinds.end(), Event::LeftDoubleClick);
    ASSERT_NE(expand, kinds.end());
    ASSERT_NE(dbl, kinds.end());
    EXPECT_LT(expand, dbl);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
}

TEST_F(UiTest, PopupQuestionAnsweredByTheScript) {
    int p = load(1);
    int dialog = load(2, p);
    // The button's callback asks before acting, as the exit sequence does.
    bool quit = false;
    setControlCallback(dialog, 2, [&](int, int, Event e, int, int) {
        if (e == Event::Commit && prompter().question("Quit", "Are you sure you want to quit VK-DORAN ?\n",
                                                      "Yes", "No", true, false))
            quit = true;
        return 0;
    });
    installPopup(dialog);
    ScriptedPrompter script;
    script.no().yes();
    ScopedPrompter use(script);
    auto* button = qobject_cast<QAbstractButton*>(controlWidget(dialog, 2));
    button->click();
    EXPECT_FALSE(quit);
    button->click();
    EXPECT_TRUE(quit);
    ASSERT_EQ(script.asked().size(), 2u);
    const Prompt& asked = script.asked()[0];
    EXPECT_EQ(asked.kind, Prompt::Kind::Question);
    EXPECT_EQ(asked.title, "Quit");
    EXPECT_EQ(asked.text, "Are you sure you want to quit VK-DORAN ?\n");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(asked.enterButton, 1);
    EXPECT_EQ(asked.escapeButton, 2);
    EXPECT_EQ(asked.answeredButton, 2);
    EXPECT_TRUE(script.problems().empty());
}

// A message shown while a modal panel holds the input (an error raised from a dialog) takes the
// user's keys: the panels' input filter does not reach into the message box.
TEST_F(UiTest, MessageOverAModalPanelTakesTheKeys) {
    int p = load(1);
    displayPanel(p);
    int dialog = load(2, p);
    installPopup(dialog);
    processEvents();
    ASSERT_NE(QApplication::activeWindow(), nullptr) << "the box is parented to the active window";
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        keyPress(target, Qt::Key_Return, Qt::NoModifier, "\r");
        pressed = true;
    });
    // Should Enter not reach it, the box is closed for the test to go on.
    bool stuck = false;
    QTimer::singleShot(2000, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            stuck = true;
            box->close();
        }
    });
    QtPrompter().message("Error n\u00b0 -107", "Invalid communication (Time Out : no response).\n");
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(stuck) << "Enter did not close the message";
    // The modal panel still holds the input for the rest of the program.
    EXPECT_EQ(topPopupPanel(), dialog);
}

// The after-event hook runs once the outermost callback of an event has returned, also when that
// callback raised further events.
TEST_F(UiTest, AfterEventHookRunsAfterTheOutermostCallback) {
    int p = load(1);
    std::vector<std::string> log;
    setControlCallback(p, 2, [&](int panel, int, Event e, int, int) {
        if (e == Event::Commit) {
            log.push_back("commit");
            raiseControlEvent(panel, 14, Event::Commit);
        }
        return 0;
    });
    setControlCallback(p, 14, [&](int, int, Event, int, int) {
        log.push_back("inner");
        return 0;
    });
    setAfterEventHook([&] { log.push_back("after"); });
    qobject_cast<QAbstractButton*>(controlWidget(p, 2))->click();
    setAfterEventHook({});
    qobject_cast<QAbstractButton*>(controlWidget(p, 2))->click();
    EXPECT_EQ(log, (std::vector<std::string>{"commit", "inner", "after", "commit", "inner"}));
}

TEST(UiPrompter, ScriptAnswersEachKindAndDefaultsWhenEmpty) {
    ScriptedPrompter s;
    s.escape().text("Graph 7").file("/tmp/x.sfc").cancel().folder("/srv").colour(0x123456).button(3);
    ScopedPrompter use(s);
    Prompter& pr = prompter();
    EXPECT_FALSE(
        pr.question("Save", "File already exists !   Replace existing file ?\n", "Yes", "No", false, false));
    EXPECT_EQ(pr.promptText("Rename", "New title", "Graph1", 5), "Graph");
    FileRequest save{FileRequest::Mode::Save, "Save", "/tmp", "*.sfc", {"Function (*.sfc)"}, true, false};
    EXPECT_EQ(pr.selectFile(save), std::filesystem::path("/tmp/x.sfc"));
    EXPECT_FALSE(pr.selectFile(FileRequest{}).has_value());
    EXPECT_EQ(pr.selectFolder("FTP", "/home"), std::filesystem::path("/srv"));
    EXPECT_EQ(pr.chooseColour("Colour", 0), 0x123456);
    EXPECT_EQ(pr.generic({"Warning !", "text", {"A", "B", "C"}, 2, 2}), 3);
    // The script is empty: Enter answers, choosers cancel.
    EXPECT_TRUE(pr.question("Communication", "Do you want communicate with an oscilloscope ?", "Yes", "No",
                            true, false));
    EXPECT_EQ(pr.generic({"t", "x", {"A", "B"}, 2, 1}), 2);
    EXPECT_FALSE(pr.promptText("t", "x", "", 0).has_value());
    EXPECT_EQ(pr.popupMenu(MenuRequest{}), 0);
    pr.message("ERROR", "FATAL RUNTIME ERROR\n\nFile VKDORAN.UIR not found !\n");
    ASSERT_EQ(s.asked().size(), 12u);
    EXPECT_EQ(s.asked()[2].kind, Prompt::Kind::FileSave);
    EXPECT_FALSE(s.asked()[2].file.confirmOverwrite);
    EXPECT_EQ(s.asked()[11].kind, Prompt::Kind::Message);
    EXPECT_EQ(s.asked()[11].title, "ERROR");
    // An answer of the wrong kind stays and is reported.
    s.text("oops");
    EXPECT_TRUE(pr.question("q", "x", "Yes", "No", true, true));
    EXPECT_EQ(s.pendingAnswers(), 1u);
    EXPECT_EQ(s.problems().size(), 1u);
}

TEST_F(UiTest, PopupMenuReturnsTheChosenItemAndCallsIt) {
    int p = load(1);
    int menu = loadMenuBar(0, uir, 3);
    ASSERT_GT(menu, 0);
    std::vector<std::tuple<int, int, int>> calls;
    registerMenuCallback("MenuCb",
                         [&](int bar, int item, int panel) { calls.emplace_back(bar, item, panel); });
    ScriptedPrompter script;
    script.menuItem(4).menuItem(5).cancel();
    ScopedPrompter use(script);
    EXPECT_EQ(runPopupMenu(menu, 2, p, 100, 50), 4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_tuple(menu, 4, p));
    EXPECT_EQ(script.asked()[0].buttons, (std::vector<std::string>{"Save", "Close", "Copy Window"}));
    EXPECT_TRUE(script.asked()[0].menu.items[3].dimmed);
    EXPECT_EQ(runPopupMenu(menu, 2, p, 0, 0), 0) << "a dimmed item cannot be chosen";
    EXPECT_EQ(runPopupMenu(menu, 2, p, 0, 0), 0);
    EXPECT_EQ(calls.size(), 1u);
    // Labels and states (the language switch retitles the items).
    setMenuItemLabel(menu, 3, "Enregistrer");
    setMenuItemDimmed(menu, 5, false);
    EXPECT_EQ(menuItemLabel(menu, 3), "Enregistrer");
    EXPECT_FALSE(menuItemDimmed(menu, 5));
    EXPECT_EQ(runPopupMenu(menu, 9, p, 0, 0), kErrMenuNotFound);
    // A panel's own menu bar calls back with that panel.
    int viewer = load(4);
    calls.clear();
    EXPECT_EQ(triggerMenuItem(panelMenuBar(viewer), 3), kOk);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<2>(calls[0]), viewer);
    unregisterCallback("MenuCb");
}

TEST_F(UiTest, ColourControlAsksThroughThePrompter) {
    int p = load(1);
    ScriptedPrompter script;
    script.colour(0x00FF00);
    ScopedPrompter use(script);
    qobject_cast<QAbstractButton*>(controlWidget(p, 19))->click();
    EXPECT_EQ(intValue(p, 19), 0x00FF00);
    EXPECT_EQ(script.asked().at(0).kind, Prompt::Kind::Colour);
    EXPECT_EQ(controlEvents.count(Event::Commit), 1);
}

TEST_F(UiTest, WaitUserEventReturnsTheNextCommit) {
    int p = load(1);
    int dialog = load(2, p);
    installPopup(dialog);
    auto* button = qobject_cast<QAbstractButton*>(controlWidget(dialog, 2));
    QTimer::singleShot(0, button, [button] { button->click(); });
    auto e = waitUserEvent(true);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->panel, dialog);
    EXPECT_EQ(e->control, 2);
    EXPECT_EQ(controlEvents.count(Event::Commit), 1) << "the callback ran as well";
    // Without waiting: nothing pending gives nothing.
    EXPECT_FALSE(waitUserEvent(false).has_value());
    QTimer::singleShot(0, button, [button] { button->click(); });
    processEvents();
    // A quit ends the wait.
    QTimer::singleShot(0, [] { quitUserInterface(3); });
    EXPECT_FALSE(waitUserEvent(true).has_value());
    EXPECT_EQ(runUserInterface(), 3) << "the quit is kept for the loop";
}

TEST_F(UiTest, CallsPostedFromAWorkerThreadRunOnTheUiThread) {
    int p = load(1);
    QThread* ui = QThread::currentThread();
    std::atomic<int> done{0};
    int onUi = 0;
    std::thread worker([&] {
        EXPECT_FALSE(onUiThread());
        for (int i = 0; i < 100; ++i)
            postToUi([&, i] {
                if (QThread::currentThread() == ui && onUiThread()) ++onUi;
                setValue(p, 20, i); // widgets are touched on the UI thread only
                ++done;
            });
    });
    worker.join();
    ASSERT_TRUE(waitFor([&] { return done == 100; }));
    EXPECT_EQ(onUi, 100);
    EXPECT_EQ(intValue(p, 20), 99) << "in the order posted";
}

} // namespace
} // namespace vk::ui::test
