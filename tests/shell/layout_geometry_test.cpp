// Full screen and back, move limits, the layout after a size event, window commands.
#include "shell/layout/full_screen.h"
#include "shell/layout/screen_fit.h"
#include "shell/layout/size_layout.h"
#include "shell/layout/window_commands.h"

#include <gtest/gtest.h>

using namespace vk::shell::layout;

TEST(LayoutGeometry, MainWindowFitsTheAvailableScreen) {
    // A desktop of 1920 x 1080 less a 32-pixel panel at the top.
    const WindowRect screen{32, 0, 1048, 1920};
    struct Case {
        WindowRect wanted;
        WindowRect placed;
    };
    const Case cases[] = {
        {{30, 10, 720, 1000}, {32, 10, 720, 1000}},       // under the panel: moved down
        {{100, 200, 720, 1000}, {100, 200, 720, 1000}},   // inside: unchanged
        {{-3000, -3000, 720, 1000}, {32, 0, 720, 1000}},  // off the top left
        {{5000, 5000, 720, 1000}, {360, 920, 720, 1000}}, // off the bottom right
        {{0, 0, 99999, 99999}, {32, 0, 1048, 1920}},      // larger than the screen
        {{500, 1500, 400, 610}, {500, 1310, 400, 610}},   // partly off the right edge
    };
    for (const Case& c : cases) {
        const WindowRect r = fitOnScreen(c.wanted, screen);
        EXPECT_EQ(r, c.placed) << c.wanted.top << "," << c.wanted.left << " " << c.wanted.height << "x"
                               << c.wanted.width;
    }
    // No screen known: the stored place stands.
    EXPECT_EQ(fitOnScreen({-3000, -3000, 99999, 99999}, WindowRect{}),
              (WindowRect{-3000, -3000, 99999, 99999}));
}

TEST(LayoutGeometry, FullScreenAndBack) {
    // Main window 1000 x 739: full screen is top 132, left 3, height 575, width 994.
    const WindowRect place{172, 23, 369, 750};
    auto on = AjustPleinEcran(place, WindowRect{}, true, 1000, 739);
    EXPECT_TRUE(on.changed);
    EXPECT_EQ(on.rect, (WindowRect{132, 3, 575, 994}));
    EXPECT_EQ(on.saved, place);

    auto off = AjustPleinEcran(on.rect, on.saved, false, 1000, 739); // restoring needs no activity
    EXPECT_TRUE(off.changed);
    EXPECT_EQ(off.rect, place);

    // Not the active panel and not in full screen: nothing moves.
    auto idle = AjustPleinEcran(place, WindowRect{1, 2, 3, 4}, false, 1000, 739);
    EXPECT_FALSE(idle.changed);
    EXPECT_EQ(idle.rect, place);
    EXPECT_EQ(idle.saved, (WindowRect{1, 2, 3, 4}));

    // After the main window grew, the old full-screen geometry is an ordinary place again.
    auto grown = AjustPleinEcran(on.rect, on.saved, true, 1200, 839);
    EXPECT_EQ(grown.rect, (WindowRect{132, 3, 675, 1194}));
    EXPECT_EQ(grown.saved, (WindowRect{132, 3, 575, 994}));
}

TEST(LayoutGeometry, FullScreenWithoutSavedPlaceStays) {
    // A single tiled window sits exactly in full screen; with nothing saved it must not go to 0 x 0.
    const WindowRect full{132, 3, 575, 994};
    auto r = AjustPleinEcran(full, WindowRect{}, true, 1000, 739);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.rect, full);
}

TEST(LayoutGeometry, MoveLimits) {
    EXPECT_EQ(limitMove({100, 2, 50, 60}), (WindowRect{132, 3, 50, 60}));
    EXPECT_EQ(limitMove({131, -40, 50, 60}), (WindowRect{132, 3, 50, 60}));
    EXPECT_EQ(limitMove({132, 3, 50, 60}), (WindowRect{132, 3, 50, 60}));
    EXPECT_EQ(limitMove({400, 500, 50, 60}), (WindowRect{400, 500, 50, 60}));
}

TEST(LayoutGeometry, SizeEventLaysOutGraphScrollBarAndMarkers) {
    SizeInput in;
    in.panelWidth = 675;
    in.panelHeight = 380;
    in.graphWidth = 500;
    in.graphHeight = 300;
    in.markers[0] = {true, true, 284, 125}; // at the bottom: 284 + 16 = 300
    in.markers[1] = {true, true, 2, 40};    // at the top: stays
    in.markers[2] = {true, true, 100, 130}; // (225-130) * 344 / 200 + 2 = 165.4 -> 165
    in.markers[3] = {true, false, 50, 0};   // hidden: stays
    in.markers[4] = {false, true, 50, 0};   // free slot: stays
    const SizeLayout out = graphSizeLayout(in);
    EXPECT_EQ(out.graphWidth, 675);
    EXPECT_EQ(out.scrollWidth, 677);
    EXPECT_EQ(out.graphHeight, 365);
    EXPECT_EQ(out.scrollTop, 364);
    EXPECT_EQ(out.markerTop[0], 349);
    EXPECT_EQ(out.markerTop[1], std::nullopt);
    EXPECT_EQ(out.markerTop[2], 165);
    EXPECT_EQ(out.markerTop[3], std::nullopt);
    EXPECT_EQ(out.markerTop[4], std::nullopt);

    // Positions above the top of the scale truncate toward zero: (225-240) * 344 / 200 + 2 = -23.8.
    in.markers[2].position = 240;
    EXPECT_EQ(graphSizeLayout(in).markerTop[2], -23);
    in.markers[2].position = 25; // 200 * 344 / 200 + 2
    EXPECT_EQ(graphSizeLayout(in).markerTop[2], 346);
}

TEST(LayoutGeometry, SizeEventWithStripAndNothingToChange) {
    SizeInput in;
    in.panelWidth = 675;
    in.panelHeight = 380;
    in.stripWidth = 170;
    in.graphWidth = 505;
    in.graphHeight = 365;
    in.markers[0] = {true, true, 100, 50};
    const SizeLayout same = graphSizeLayout(in);
    EXPECT_EQ(same.graphWidth, std::nullopt);
    EXPECT_EQ(same.graphHeight, std::nullopt);
    EXPECT_EQ(same.markerTop[0], std::nullopt); // markers move only when the height changes

    in.graphWidth = 300;
    EXPECT_EQ(graphSizeLayout(in).graphWidth, 505);
    EXPECT_EQ(graphSizeLayout(in).scrollWidth, 507);
    in.panelWidth = 170; // no room left beside the strip: the width stays
    EXPECT_EQ(graphSizeLayout(in).graphWidth, std::nullopt);
}

TEST(LayoutGeometry, WindowCommandsAndPopupMenu) {
    EXPECT_EQ(windowAction(63), WindowAction::Cascade);
    EXPECT_EQ(windowAction(64), WindowAction::Tile);
    EXPECT_EQ(windowAction(0), WindowAction::ActivateMatching);

    const std::array<MenuCommand, 9> items{{{CommandGroup::File, 5},
                                            {CommandGroup::File, 6},
                                            {CommandGroup::Edit, 26},
                                            {CommandGroup::Options, 31},
                                            {CommandGroup::Display, 50},
                                            {CommandGroup::Display, 51},
                                            {CommandGroup::Display, 55},
                                            {CommandGroup::Display, 56},
                                            {CommandGroup::Display, 58}}};
    for (int item = 3; item <= 11; ++item)
        EXPECT_EQ(contextMenuCommand(item), items[std::size_t(item - 3)]);
    EXPECT_EQ(contextMenuCommand(2), std::nullopt);
    EXPECT_EQ(contextMenuCommand(12), std::nullopt);

    EXPECT_EQ(titleColours(true, 0xC0C0C0, 0x123456), (TitleColours{0xC0C0C0, 0xFFFFFF}));
    EXPECT_EQ(titleColours(false, 0xC0C0C0, 0x123456), (TitleColours{0x123456, 0x000000}));
}
