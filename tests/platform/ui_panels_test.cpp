// Panels: loading, child geometry, attributes, duplication, discarding, pop-ups, activation.
#include <QAbstractButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace vk::ui::test {
namespace {

QPoint origin(int panel, int inPanel) {
    return panelWidget(panel)->mapTo(panelWidget(inPanel), QPoint(0, 0));
}

TEST_F(UiTest, TopLevelPanelLoadsHiddenWithItsAttributes) {
    int p = load(1);
    EXPECT_FALSE(isPanelVisible(p));
    EXPECT_EQ(panelTitle(p), "Main");
    EXPECT_EQ(panelRect(p), (Rect{50, 60, 300, 500}));
    EXPECT_EQ(panelBackground(p), 0x102030);
    EXPECT_EQ(panelNumber(p), 1);
    EXPECT_EQ(panelParent(p), 0);
    displayPanel(p);
    EXPECT_TRUE(isPanelVisible(p));
    EXPECT_EQ(activePanel(), p);
    setPanelTitle(p, "VK-DORAN version 6.3");
    EXPECT_EQ(panelTitle(p), "VK-DORAN version 6.3");
    EXPECT_EQ(panelWidget(p)->window()->windowTitle(), "VK-DORAN version 6.3");
    hidePanel(p);
    EXPECT_FALSE(isPanelVisible(p));
}

TEST_F(UiTest, ChildPanelsSitAtAbsolutePixelsWithOrWithoutTitleBar) {
    int main = load(1);
    int graph = load(2, main);
    int bar = load(3, main);
    displayPanel(main);
    displayPanel(graph);
    displayPanel(bar);
    EXPECT_EQ(panelParent(graph), main);
    EXPECT_EQ(childPanels(main), (std::vector<int>{graph, bar}));
    // The client area is where the resource says, the title bar above it.
    EXPECT_EQ(origin(graph, main), QPoint(3, 132));
    EXPECT_EQ(panelRect(graph), (Rect{132, 3, 120, 200}));
    EXPECT_EQ(panelWidget(graph)->size(), QSize(200, 120));
    EXPECT_EQ(origin(bar, main), QPoint(0, 384));
    // The main-window layout rule: status bar full width, 24 pixels above the bottom.
    setPanelRect(main, Rect{50, 60, 600, 800});
    setPanelRect(bar, Rect{600 - 24, 0, 24, 800});
    EXPECT_EQ(origin(bar, main), QPoint(0, 576));
    EXPECT_EQ(panelWidget(bar)->width(), 800);
    // Hiding the title bar keeps the client area in place.
    setTitleBarVisible(graph, false);
    EXPECT_EQ(origin(graph, main), QPoint(3, 132));
    setPanelPosition(graph, 200, 40);
    EXPECT_EQ(origin(graph, main), QPoint(40, 200));
    EXPECT_EQ(setTitleBarVisible(main, false), kErrNotApplicable);
}

TEST_F(UiTest, ProgrammaticGeometryRaisesNoEvents) {
    int main = load(1);
    int graph = load(2, main);
    displayPanel(main);
    panelEvents.events.clear();
    childEvents.events.clear();
    setPanelRect(main, Rect{10, 10, 200, 300});
    setPanelSize(graph, 80, 90);
    setPanelPosition(graph, 140, 5);
    processEvents();
    EXPECT_EQ(panelEvents.count(Event::PanelSize) + panelEvents.count(Event::PanelMove), 0);
    EXPECT_EQ(childEvents.count(Event::PanelSize) + childEvents.count(Event::PanelMove), 0);
}

TEST_F(UiTest, TitleBarColoursAndZOrderOfChildPanels) {
    int main = load(1);
    int a = load(2, main);
    int b = duplicatePanel(main, a, "Graph2", 172, 23);
    int c = duplicatePanel(main, a, "Graph3", 212, 43);
    EXPECT_EQ(panelZOrder(c), 0);
    EXPECT_EQ(panelZOrder(a), 2);
    setPanelZOrder(a, 0);
    EXPECT_EQ(panelZOrder(a), 0);
    EXPECT_EQ(panelZOrder(c), 1);
    EXPECT_EQ(panelZOrder(b), 2);
    setTitleBarColours(b, 0xC0C0C0, 0xFFFFFF);
    EXPECT_EQ(titleBarBackground(b), 0xC0C0C0);
    EXPECT_EQ(titleBarTextColour(b), 0xFFFFFF);
    // Child panels stay above controls created later on the parent.
    int id = newControl(main, "text", "late", 140, 10);
    ASSERT_GT(id, 0);
    QWidget* parentArea = panelWidget(main);
    EXPECT_LT(parentArea->children().indexOf(controlWidget(main, id)),
              parentArea->children().indexOf(panelWidget(b)->parentWidget()));
}

TEST_F(UiTest, DuplicateCopiesStateControlsAndCallbacks) {
    int main = load(1);
    int tpl = load(2, main);
    setVisible(tpl, 3, false);
    setLabel(tpl, 2, "Changed");
    Recorder direct;
    setControlCallback(tpl, 2, direct.callback());
    int copy = duplicatePanel(main, tpl, "Graph1", 172, 23);
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, tpl);
    EXPECT_EQ(panelTitle(copy), "Graph1");
    EXPECT_EQ(panelRect(copy), (Rect{172, 23, 120, 200}));
    EXPECT_FALSE(isPanelVisible(copy));
    EXPECT_FALSE(isVisible(copy, 3));
    EXPECT_EQ(label(copy, 2), "Changed");
    // The panel callback (by name) and the control callback (a function) come along.
    raisePanelEvent(copy, Event::GotFocus);
    ASSERT_EQ(childEvents.events.size(), 1u);
    EXPECT_EQ(childEvents.events[0].panel, copy);
    raiseControlEvent(copy, 2, Event::Commit);
    ASSERT_EQ(direct.events.size(), 1u);
    EXPECT_EQ(direct.events[0].panel, copy);
    // A top-level duplicate with its menu bar.
    int viewer = load(4);
    int viewer2 = duplicatePanel(0, viewer, "Viewer 2");
    EXPECT_GT(panelMenuBar(viewer2), 0);
    EXPECT_NE(panelMenuBar(viewer2), panelMenuBar(viewer));
}

TEST_F(UiTest, TabPagesArePanels) {
    int p = load(1);
    ASSERT_EQ(tabPageCount(p, 13), 2);
    int one = tabPagePanel(p, 13, 0);
    int two = tabPagePanel(p, 13, 1);
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 0);
    EXPECT_EQ(tabPagePanel(p, 13, 2), kErrIndexOutOfRange);
    EXPECT_EQ(label(one, 2), "Inner");
    EXPECT_EQ(panelTitle(two), "Two");
    setPanelTitle(two, "Deux");
    auto* tabs = qobject_cast<QTabWidget*>(controlWidget(p, 13));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(1), "Deux");
    EXPECT_EQ(activeTabPage(p, 13), 0);
    setActiveTabPage(p, 13, 1);
    EXPECT_EQ(activeTabPage(p, 13), 1);
    EXPECT_EQ(intValue(p, 13), 1);
    setPanelBackground(two, 0xE4EDF9);
    EXPECT_EQ(panelBackground(two), 0xE4EDF9);
    EXPECT_EQ(discardPanel(one), kErrNotApplicable) << "pages go with their tab control";
    discardControl(p, 13);
    EXPECT_FALSE(isPanel(one));
    EXPECT_FALSE(isPanel(two));
}

TEST_F(UiTest, DiscardInsideOwnCallbacksIsSafe) {
    int main = load(1);
    int child = load(2, main);
    int copy = duplicatePanel(main, child, "x");
    // A control callback that discards its own panel, then touches it again.
    setControlCallback(child, 2, [](int panel, int, Event e, int, int) {
        if (e == Event::Commit) {
            EXPECT_EQ(discardPanel(panel), kOk);
            EXPECT_EQ(setLabel(panel, 2, "gone"), kErrBadPanel);
        }
        return 0;
    });
    auto* button = qobject_cast<QAbstractButton*>(controlWidget(child, 2));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_FALSE(isPanel(child));
    // A control callback that discards itself.
    setControlCallback(copy, 2, [](int panel, int control, Event e, int, int) {
        if (e == Event::Commit) discardControl(panel, control);
        return 0;
    });
    qobject_cast<QAbstractButton*>(controlWidget(copy, 2))->click();
    EXPECT_FALSE(isControl(copy, 2));
    // Discarding the parent takes the children along.
    discardPanel(main);
    EXPECT_FALSE(isPanel(copy));
    flushDeletes();
    EXPECT_EQ(discardPanel(main), kErrBadPanel);
}

TEST_F(UiTest, ActivePanelRaisesFocusEvents) {
    int main = load(1);
    int graph = load(2, main);
    displayPanel(main);
    displayPanel(graph);
    EXPECT_EQ(activePanel(), graph);
    panelEvents.events.clear();
    childEvents.events.clear();
    setActivePanel(main);
    EXPECT_EQ(childEvents.kinds(), std::vector<Event>{Event::LostFocus});
    EXPECT_EQ(panelEvents.kinds(), std::vector<Event>{Event::GotFocus});
    // A callback may hand the activation back (the main window keeping a graph window in front).
    registerCallback("PanelCb", [&](int, int, Event e, int, int) {
        if (e == Event::GotFocus) setActivePanel(graph);
        return 0;
    });
    setActivePanel(graph);
    childEvents.events.clear();
    setActivePanel(main);
    EXPECT_EQ(activePanel(), graph);
    EXPECT_EQ(childEvents.kinds(), (std::vector<Event>{Event::LostFocus, Event::GotFocus}));
    // A tab page activates its owner.
    setActivePanel(tabPagePanel(main, 13, 0));
    EXPECT_EQ(activePanel(), graph);
}

TEST_F(UiTest, ModalPopupTakesAllInputUntilRemoved) {
    int main = load(1);
    int dialog = load(2, main);
    displayPanel(main);
    installPopup(dialog);
    EXPECT_EQ(topPopupPanel(), dialog);
    EXPECT_EQ(activePanel(), dialog);
    panelEvents.events.clear();
    QWidget* mainButton = controlWidget(main, 2);
    QWidget* dialogButton = controlWidget(dialog, 2);
    mouse(mainButton, QEvent::MouseButtonPress, {3, 3});
    mouse(mainButton, QEvent::MouseButtonRelease, {3, 3});
    keyPress(panelWidget(main), Qt::Key_N, Qt::ControlModifier, "n");
    EXPECT_TRUE(controlEvents.events.empty()) << "input outside the pop-up is ignored";
    EXPECT_TRUE(panelEvents.events.empty());
    mouse(dialogButton, QEvent::MouseButtonPress, {3, 3});
    ASSERT_EQ(controlEvents.events.size(), 1u);
    EXPECT_EQ(controlEvents.events[0].panel, dialog);
    // Closing another window does nothing while the pop-up is up.
    panelWidget(main)->window()->close();
    EXPECT_EQ(panelEvents.count(Event::Close), 0);
    removePopup(0);
    EXPECT_EQ(topPopupPanel(), 0);
    EXPECT_FALSE(isPanelVisible(dialog));
    mouse(mainButton, QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(controlEvents.events.back().panel, main);
    // Hiding or discarding a pop-up also gives the input back.
    installPopup(dialog);
    hidePanel(dialog);
    EXPECT_EQ(topPopupPanel(), 0);
    installPopup(dialog);
    discardPanel(dialog);
    EXPECT_EQ(topPopupPanel(), 0);
}

TEST_F(UiTest, CloseButtonAsksTheCallbackAndThePanelStays) {
    int main = load(1);
    displayPanel(main);
    panelWidget(main)->window()->close();
    EXPECT_EQ(panelEvents.count(Event::Close), 1);
    EXPECT_TRUE(isPanel(main));
    EXPECT_TRUE(isPanelVisible(main));
    // A viewer discards itself on close.
    int viewer = load(4);
    displayPanel(viewer);
    setPanelCallback(viewer, [](int panel, int, Event e, int, int) {
        if (e == Event::Close) discardPanel(panel);
        return 0;
    });
    panelWidget(viewer)->window()->close();
    EXPECT_FALSE(isPanel(viewer));
    flushDeletes();
}

TEST_F(UiTest, UserMovesAndSizesChildPanels) {
    int main = load(1);
    int graph = load(2, main);
    displayPanel(main);
    displayPanel(graph);
    QWidget* frame = panelWidget(graph)->parentWidget();
    // Drag the title bar 40 pixels down: one PanelMove at the end, with the new top and left.
    QWidget* titleBar = frame->childAt(50, 5);
    ASSERT_TRUE(titleBar);
    drag(titleBar, {50, 5}, {50, 45});
    const Recorded* move = childEvents.first(Event::PanelMove);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->d1, 172);
    EXPECT_EQ(move->d2, 3);
    // Drag the size grip: PanelSizing while dragging, PanelSize at the end (height, width).
    QWidget* grip = frame->childAt(frame->width() - 3, frame->height() - 3);
    ASSERT_TRUE(grip);
    drag(grip, {5, 5}, {25, 15});
    const Recorded* size = childEvents.first(Event::PanelSize);
    ASSERT_TRUE(size);
    EXPECT_EQ(childEvents.count(Event::PanelSizing), 1);
    EXPECT_EQ(size->d1, 130);
    EXPECT_EQ(size->d2, 220);
}

} // namespace
} // namespace vk::ui::test
