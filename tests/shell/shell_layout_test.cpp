// Cascade, tile, full screen, move limits, the size handling and the scroll bar on real offscreen
// graph windows; the main window's layout; the graph control reached through the UI façade.
#include "shell_fixture.h"

#include "platform/graph/graph_model.h"
#include "platform/graph/graph_view.h"
#include "platform/ui/graph_control.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/layout/arrange.h"
#include "shell/main_window/shortcuts.h"
#include "shell/main_window/sortir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vk::shell::test {
namespace {

using ui::Event;

// Each test begins with a running shell, one graph window and an empty prompter.
class LayoutTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        start();
        prompts.clear();
    }
    void windows(int count) {
        // Only adds windows up to the count, and never closes any. The newest one ends up active,
        // which several tests rely on.
        while (state().nb_panel < count)
            GestionFichier(0, cmd::FileNew, nullptr, mainPanel());
    }
    void mainSize(int height, int width) {
        ui::setPanelSize(mainPanel(), height, width);
        // The size event is passed on by hand, so the layout has run before the test reads any
        // rectangle.
        Sortir(mainPanel(), Event::PanelSize, height, width);
    }
    ui::Rect rect(int i) const { return ui::panelRect(windowPanel(i)); }
};

TEST_F(LayoutTest, MainWindowLayoutKeepsTheStatusBarAtTheBottomAndFullWidth) {
    mainSize(600, 800);
    const int bar = panelHandle(panel_number::StatusBarPanel);
    // A Rect is top, left, height, width. The bar is 24 high, so in a main window of 600 its top
    // is 600 - 24 = 576.
    EXPECT_EQ(ui::panelRect(bar), (ui::Rect{576, 0, 24, 800}));
    EXPECT_EQ(ui::controlRect(mainPanel(), main_panel::Tabs).width, 805);
    for (std::size_t k = 0; k < kTabPages; ++k)
        EXPECT_EQ(ui::controlRect(state().PanelTab[k], kTabBackdrops[k]).width, 800) << k;
}

TEST_F(LayoutTest, CascadePlacesEveryWindowByItsIndex) {
    mainSize(720, 1000);
    windows(12);
    GestionFenetre(0, layout::kCmdWindowCascade, nullptr, mainPanel());
    // Each window is 40 lower and 20 further right than the one before. For index 11 that gives
    // top 40 * 11 + 132 = 572 and left 20 * 11 + 3 = 223. Nothing is clamped: that window ends at
    // 932, below the main window's 720.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rect(i), (ui::Rect{40 * i + 132, 20 * i + 3, 360, 750})) << i;
    EXPECT_EQ(rect(11).left, 223);
    EXPECT_EQ(rect(11).top, 572);
    // The window placed last becomes the active one.
    EXPECT_EQ(state().grafic, 11);
    EXPECT_EQ(ui::activePanel(), windowPanel(11));
    // The graph follows the new size (height PH - 15).
    EXPECT_EQ(ui::controlRect(windowPanel(0), graph_window::Graph).height, 345);
}

TEST_F(LayoutTest, TileOfFiveWindowsInTwoColumns) {
    // With 739 the tiling height is 600, which both columns divide evenly: two windows at a step
    // of 300 and three at a step of 200, each 25 shorter than its step. The odd window goes to the
    // right column, and both columns end at 707.
    mainSize(739, 1000);
    windows(5);
    GestionFenetre(0, layout::kCmdWindowTile, nullptr, mainPanel());
    // Columns are 1000 / 2 = 500 apart, and a window is 6 narrower than that, hence 494 and a
    // second left edge of 3 + 500 = 503.
    EXPECT_EQ(rect(0), (ui::Rect{132, 3, 275, 494}));
    EXPECT_EQ(rect(1), (ui::Rect{432, 3, 275, 494}));
    EXPECT_EQ(rect(2), (ui::Rect{132, 503, 175, 494}));
    EXPECT_EQ(rect(3), (ui::Rect{332, 503, 175, 494}));
    EXPECT_EQ(rect(4), (ui::Rect{532, 503, 175, 494}));
    EXPECT_EQ(state().grafic, 4);
}

TEST_F(LayoutTest, FullScreenTwiceRestoresThePlaceAndSize) {
    mainSize(720, 1000);
    windows(2);
    const ui::Rect before = rect(1);
    // Full screen acts only on the active window, so without this the call below would merely
    // activate it.
    ASSERT_EQ(ui::activePanel(), windowPanel(1));
    AjustPleinEcran(windowPanel(1));
    // The top is 132 and the height 720 - 164 = 556, so the window ends at 688, above the status
    // bar. The graph inside is 15 lower: 541.
    EXPECT_EQ(rect(1), (ui::Rect{132, 3, 720 - 164, 1000 - 6}));
    EXPECT_EQ(ui::controlRect(windowPanel(1), graph_window::Graph).height, 720 - 164 - 15);
    AjustPleinEcran(windowPanel(1));
    EXPECT_EQ(rect(1), before);

    // On a window that is not the active one it only makes it active.
    const ui::Rect first = rect(0);
    // Window 1 is active at this point, so the call changes the selection and leaves the size
    // alone.
    AjustPleinEcran(windowPanel(0));
    EXPECT_EQ(rect(0), first);
    EXPECT_EQ(state().grafic, 0);
}

TEST_F(LayoutTest, SizeEventLaysOutTheWindowThatGotItWhateverIsActive) {
    windows(2);
    // No graph window counts as active, so the handler has to find its window from the panel that
    // got the event. The last check shows that it does not change this selection either.
    state().grafic = kControlPanelActive;
    ui::setPanelSize(windowPanel(0), 300, 500);
    ui::raisePanelEvent(windowPanel(0), Event::PanelSize, 300, 500);
    // The graph takes the panel's height less 15 and its width less 170: 285 by 330. The scroll
    // bar starts one pixel above the graph's height, at 284.
    EXPECT_EQ(ui::controlRect(windowPanel(0), graph_window::Graph).height, 285);
    EXPECT_EQ(ui::controlRect(windowPanel(0), graph_window::Graph).width, 500 - 170);
    EXPECT_EQ(ui::controlRect(windowPanel(0), state().GRAPH_SCROLL).top, 284);
    EXPECT_EQ(ui::controlRect(windowPanel(1), graph_window::Graph).height, 365)
        << "the other window is untouched";
    EXPECT_EQ(state().grafic, kControlPanelActive);
}

TEST_F(LayoutTest, TabClickPaintsTheActivePageAndKeepsTheGraphWindowInFront) {
    ui::setActiveTabPage(mainPanel(), main_panel::Tabs, tab_page::Display);
    // Makes the main window active on purpose, so that finding the graph window active at the end
    // proves the click handler brought it back.
    ui::setActivePanel(mainPanel());
    ui::raiseControlEvent(mainPanel(), main_panel::Tabs, Event::LeftClickUp, 5, 5);
    for (int k = 0; k < kTabPages; ++k)
        EXPECT_EQ(ui::panelBackground(state().PanelTab[static_cast<std::size_t>(k)]),
                  k == tab_page::Display ? 0xE4EDF9 : 0xC4D5E6)
            << k;
    EXPECT_EQ(ui::activePanel(), windowPanel(0));
}

TEST_F(LayoutTest, WindowsSnapBelowTheTabBand) {
    // Top 50 lies inside the tab band, so the window is pushed down to 132, and left 0 becomes 3.
    // Cascade and tile start from the same corner.
    ui::setPanelPosition(windowPanel(0), 50, 0);
    ui::raisePanelEvent(windowPanel(0), Event::PanelMove, 50, 0);
    EXPECT_EQ(rect(0).top, 132);
    EXPECT_EQ(rect(0).left, 3);
}

TEST_F(LayoutTest, FocusColoursTheTitleBarAndSelectsTheWindow) {
    windows(2);
    // A colour set by the test, so the check below cannot pass on a default. Activating window 0
    // is a real change, because windows(2) left window 1 active.
    state().color[5] = 0x203040;
    ui::setActivePanel(windowPanel(0));
    EXPECT_EQ(state().grafic, 0);
    EXPECT_EQ(ui::titleBarBackground(windowPanel(0)), 0x203040);
    EXPECT_EQ(ui::titleBarTextColour(windowPanel(0)), 0xFFFFFF);
    EXPECT_EQ(ui::titleBarBackground(windowPanel(1)), state().CouleurFond);
    EXPECT_EQ(ui::titleBarTextColour(windowPanel(1)), 0x000000);
    EXPECT_EQ(ui::currentIndex(displayTab(), display_tab::WindowSelector), 0);
    // Clicking the main window keeps the active graph window in front.
    Sortir(mainPanel(), Event::GotFocus, 0, 0);
    EXPECT_EQ(ui::activePanel(), windowPanel(0));
}

TEST_F(LayoutTest, ScrollBarMovesTheVisibleRange) {
    const int panel = windowPanel(0);
    const int scroll = state().GRAPH_SCROLL;
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    ui::setValue(panel, scroll, 2500);
    // The scroll value becomes the left end of a range 1000 wide: 2500 shows 2500 to 3500.
    ui::raiseControlEvent(panel, scroll, Event::Commit, 2500, 0);
    EXPECT_EQ(g->axis(graph::AxisId::X).min, 2500);
    EXPECT_EQ(g->axis(graph::AxisId::X).max, 3500);
    // At its end the range ends exactly at the maximum.
    ui::setValue(panel, scroll, 99500);
    // 99500 would reach 100500, past the maximum of 99999. The whole range moves back to 98999 to
    // 99999, so its width stays 1000.
    ui::raiseControlEvent(panel, scroll, Event::Commit, 99500, 0);
    EXPECT_EQ(g->axis(graph::AxisId::X).min, 98999);
    EXPECT_EQ(g->axis(graph::AxisId::X).max, 99999);
}

TEST_F(LayoutTest, PopupMenuRunsTheCommandOfTheChosenItem) {
    windows(2);
    const ui::Rect graph = ui::controlRect(windowPanel(1), graph_window::Graph);
    // The answer is queued before the click because the menu is answered while the click is being
    // handled. The number is the item's place in the menu, not a command number.
    prompts.menuItem(4); // Close
    ui::raiseControlEvent(windowPanel(1), graph_window::Graph, Event::RightClickUp, graph.top + 10,
                          graph.left + 10);
    // Stops here if no menu came up, since the next lines index into the record.
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, ui::Prompt::Kind::Menu);
    EXPECT_EQ(prompts.asked()[0].buttons.at(0), "Save");
    EXPECT_EQ(state().nb_panel, 1);

    prompts.menuItem(11); // Full screen
    // Only window 0 is left after the close, so the second menu has to act on it.
    ui::raiseControlEvent(windowPanel(0), graph_window::Graph, Event::RightClickUp, 20, 200);
    EXPECT_EQ(rect(0).top, 132);
    EXPECT_EQ(rect(0).height, ui::panelRect(mainPanel()).height - 164);
}

TEST_F(LayoutTest, ShortcutsRunTheirCommandsFromTheMainPanelAndGraphWindows) {
    EXPECT_EQ(shortcutFor(ui::key::Ctrl | 'N'), (Shortcut{ShortcutGroup::File, 3}));
    // Shift makes it a different command: Ctrl+C is item 17, Ctrl+Shift+C item 26. A key without
    // an entry for its exact modifiers gives nothing, as Alt+F1 shows.
    EXPECT_EQ(shortcutFor(ui::key::Ctrl | ui::key::Shift | 'C'), (Shortcut{ShortcutGroup::Edit, 26}));
    EXPECT_EQ(shortcutFor(ui::key::Ctrl | 'C'), (Shortcut{ShortcutGroup::Edit, 17}));
    EXPECT_EQ(shortcutFor(ui::key::Ctrl | ui::key::Shift | '+'), (Shortcut{ShortcutGroup::Display, 55}));
    EXPECT_EQ(shortcutFor(ui::key::Shift | ui::key::f(5)), (Shortcut{ShortcutGroup::Window, 63}));
    EXPECT_EQ(shortcutFor('N'), std::nullopt);
    EXPECT_EQ(shortcutFor(ui::key::Alt | ui::key::F1), std::nullopt);

    // The return value tells whether the key was used: 1 for a shortcut, 0 for a key to be passed
    // on.
    EXPECT_EQ(Sortir(mainPanel(), Event::KeyPress, ui::key::Ctrl | 'N', 0), 1);
    EXPECT_EQ(state().nb_panel, 2);
    EXPECT_EQ(Sortir(mainPanel(), Event::KeyPress, 'A', 0), 0) << "other keys are passed on";
    // Ctrl+F4 typed in a graph window closes it.
    QWidget* w = ui::panelWidget(windowPanel(1));
    // A real Qt event instead of a raised one, so the translation from Qt key and modifiers is
    // tested too.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier);
    QApplication::sendEvent(w, &key);
    EXPECT_EQ(state().nb_panel, 1);
}

// After every event the status bar is in front of the graph windows: windows made with Ctrl+N
// (typed in the main window, then in the newest window), with the File tab's New button and by the
// window commands never cover it.
TEST_F(LayoutTest, StatusBarStaysInFrontOfEveryNewWindow) {
    const int bar = panelHandle(panel_number::StatusBarPanel);
    // Position 0 in the stacking order is the front.
    const auto inFront = [&] { return ui::panelZOrder(bar) == 0; };
    while (state().nb_panel < 6) {
        // The text is the control character that goes with Ctrl+N: N is the 14th letter, 0x0e.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, "\x0e");
        QApplication::sendEvent(ui::panelWidget(mainPanel()), &key);
        EXPECT_TRUE(inFront()) << state().nb_panel << " windows";
    }
    while (state().nb_panel < 11) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, "\x0e");
        // The count is read again on each pass, so the key goes to the window made by the previous
        // one.
        QApplication::sendEvent(ui::panelWidget(windowPanel(state().nb_panel - 1)), &key);
        EXPECT_TRUE(inFront()) << state().nb_panel << " windows";
    }
    const int file = state().PanelTab[tab_page::File];
    QWidget* newButton = ui::controlWidget(file, file_tab::New);
    const auto click = [](QWidget* w, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        // Qt reports the buttons still held after the event, so a release carries NoButton where
        // the press carries LeftButton.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    };
    click(newButton, newButton->rect().center());
    // Needed before rect(11) is read: index 11 exists only with twelve windows.
    ASSERT_EQ(state().nb_panel, 12);
    EXPECT_TRUE(inFront());
    // The twelfth window reaches below the status bar; a click in it keeps it behind the bar.
    EXPECT_GT(rect(11).top + rect(11).height, ui::panelRect(bar).top);
    // sendEvent hands the click straight to the window, so it arrives even at a point another
    // panel covers.
    click(ui::panelWidget(windowPanel(11)), QPoint(5, rect(11).height - 5));
    EXPECT_TRUE(inFront());
    QKeyEvent cascade(QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
    QApplication::sendEvent(ui::panelWidget(windowPanel(11)), &cascade);
    EXPECT_TRUE(inFront());
}

TEST_F(LayoutTest, GraphControlIsAGraphViewWhoseCursorMovesReachValCurseur) {
    const int panel = windowPanel(0);
    graph::GraphView* view = ui::graphView(panel, graph_window::Graph);
    ASSERT_NE(view, nullptr) << "graph control 2 of a duplicated window is a real graph";
    // Both ways to the graph must give the same model object, or changes made through one would
    // not show in the other.
    EXPECT_EQ(ui::graphModel(panel, graph_window::Graph), &view->model());
    EXPECT_EQ(view->model().cursor(1).mode, graph::CursorMode::SnapToPoint) << "copied from the template";
    // A control that is not a graph gives null, not a view.
    EXPECT_EQ(ui::graphView(panel, graph_window::FirstMarker), nullptr);

    struct Seen {
        int panel;
        int control;
        Event event;
        int cursor;
    };
    std::vector<Seen> seen;
    // Takes the place of the ValCurseur callback for this scope and records each event; d1 carries
    // the cursor's number.
    ui::ScopedCallback valCurseur("ValCurseur", [&](int p, int c, Event e, int d1, int) {
        seen.push_back({p, c, e, d1});
        return 0;
    });
    const graph::PlotArea area = view->plotArea();
    const auto at = view->model().cursorPosition(1);
    const graph::Viewport vp = view->model().viewport(area);
    // The press has to land on the cursor to grab it, so its axis position is converted to pixels
    // through the viewport of the current plot area.
    const QPoint from(static_cast<int>(vp.x.toPixel(at.x)), static_cast<int>(vp.y.toPixel(at.y)));
    const QPoint to = from + QPoint(40, 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), view->mapToGlobal(QPointF(from)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    // A move names no button of its own; the held left button in the second argument is what makes
    // it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), view->mapToGlobal(QPointF(to)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);

    bool moving = false;
    bool committed = false;
    for (const Seen& s : seen) {
        EXPECT_EQ(s.panel, panel);
        EXPECT_EQ(s.control, graph_window::Graph);
        // The drag must report ValueChanged on the way and Commit for cursor 1. Other cursors may
        // report as well, but only from this panel and this graph.
        if (s.event == Event::ValueChanged && s.cursor == 1) moving = true;
        if (s.event == Event::Commit && s.cursor == 1) committed = true;
    }
    EXPECT_TRUE(moving);
    EXPECT_TRUE(committed);
    // The cursor snaps to points, so 40 pixels do not give an exact x; only the direction is
    // checked.
    EXPECT_GT(view->model().cursorPosition(1).x, at.x);
}

} // namespace
} // namespace vk::shell::test
