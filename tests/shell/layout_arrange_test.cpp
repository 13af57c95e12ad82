// Cascade and tile of 1 to 12 graph windows; expected geometry written from the rules by hand.
#include "shell/layout/arrange.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vk::shell::layout;

namespace {
using Rects = std::vector<WindowRect>;
} // namespace

TEST(LayoutArrange, TileCellsExample) {
    // 1200 x 720, 7 windows: three cells of 240 in column 0, four of 180 in column 1 at left 600.
    TileCells c;
    ASSERT_TRUE(CalculCoordonneesFenetre(1200, 720, 7, c));
    EXPECT_EQ(c.larg, 600);
    const std::array<int, 7> left{0, 0, 0, 600, 600, 600, 600};
    const std::array<int, 7> top{0, 240, 480, 0, 180, 360, 540};
    const std::array<int, 7> haut{240, 240, 240, 180, 180, 180, 180};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(c.left[i], left[i]) << i;
        EXPECT_EQ(c.top[i], top[i]) << i;
        EXPECT_EQ(c.haut[i], haut[i]) << i;
    }
}

TEST(LayoutArrange, TileCountOutsideOneToTwelveLeavesCellsAlone) {
    TileCells c;
    ASSERT_TRUE(CalculCoordonneesFenetre(900, 600, 4, c));
    const TileCells before = c;
    EXPECT_FALSE(CalculCoordonneesFenetre(300, 300, 0, c));
    EXPECT_FALSE(CalculCoordonneesFenetre(300, 300, 13, c));
    EXPECT_EQ(c, before);
}

TEST(LayoutArrange, TileFiveWindowsInThousandBy739) {
    TileCells c;
    const Rects r = tileLayout(1000, 739, Rects(5), c);
    EXPECT_EQ(r, (Rects{{132, 3, 275, 494},
                        {432, 3, 275, 494},
                        {132, 503, 175, 494},
                        {332, 503, 175, 494},
                        {532, 503, 175, 494}}));
}

// Main window 1001 x 741: tiling area 1001 x 602, chosen so that A*k/c and B*j/r differ from
// k*(A/c) and j*(B/r) (column 2 at 667, not 666; row 2 of 3 at 401; rows of 4 at 150, 301, 451).
// Columns: 1 -> width 995 at left 3; 2 -> width 494 at 3, 503; 3 -> width 327 at 3, 336, 670.
// Rows: 1 -> h 577 at 132; 2 -> h 276 at 132, 433; 3 -> h 175 at 132, 332, 533;
//       4 -> h 125 at 132, 282, 433, 583.
TEST(LayoutArrange, TileOneToTwelveWindows) {
    const Rects col1r1{{132, 3, 577, 995}};
    const Rects col1r2{{132, 3, 276, 995}, {433, 3, 276, 995}};
    const Rects col1r3{{132, 3, 175, 995}, {332, 3, 175, 995}, {533, 3, 175, 995}};
    auto col = [](int left, int width, int rows) {
        switch (rows) {
        case 2:
            return Rects{{132, left, 276, width}, {433, left, 276, width}};
        case 3:
            return Rects{{132, left, 175, width}, {332, left, 175, width}, {533, left, 175, width}};
        default:
            return Rects{{132, left, 125, width},
                         {282, left, 125, width},
                         {433, left, 125, width},
                         {583, left, 125, width}};
        }
    };
    auto join = [](std::initializer_list<Rects> parts) {
        Rects all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<Rects> expected{
        col1r1,
        col1r2,
        col1r3,
        join({col(3, 494, 2), col(503, 494, 2)}),
        join({col(3, 494, 2), col(503, 494, 3)}),
        join({col(3, 494, 3), col(503, 494, 3)}),
        join({col(3, 494, 3), col(503, 494, 4)}),
        join({col(3, 494, 4), col(503, 494, 4)}),
        join({col(3, 327, 3), col(336, 327, 3), col(670, 327, 3)}),
        join({col(3, 327, 3), col(336, 327, 3), col(670, 327, 4)}),
        join({col(3, 327, 3), col(336, 327, 4), col(670, 327, 4)}),
        join({col(3, 327, 4), col(336, 327, 4), col(670, 327, 4)}),
    };
    for (int n = 1; n <= 12; ++n) {
        TileCells c;
        EXPECT_EQ(tileLayout(1001, 741, Rects(static_cast<std::size_t>(n), WindowRect{1, 1, 1, 1}), c),
                  expected[static_cast<std::size_t>(n - 1)])
            << n << " windows";
    }
}

TEST(LayoutArrange, TinyCellsKeepTheWindowsSize) {
    // 30 x 179: area 30 x 40. Two rows of 20 (< 26): heights stay; column 30 (>= 7): width 24.
    TileCells c;
    EXPECT_EQ(tileLayout(30, 179, Rects{{200, 50, 380, 675}, {300, 60, 100, 200}}, c),
              (Rects{{132, 3, 380, 24}, {152, 3, 100, 24}}));
    // 20 wide, 12 windows: columns of 6 (< 7): widths stay; rows of 160/4 = 40: height 15.
    const Rects r = tileLayout(20, 299, Rects(12, WindowRect{0, 0, 99, 88}), c);
    EXPECT_EQ(r[0], (WindowRect{132, 3, 15, 88}));
    EXPECT_EQ(r[11], (WindowRect{132 + 120, 3 + 13, 15, 88}));
}

TEST(LayoutArrange, CascadeOneToTwelveWindows) {
    // 1002 x 741: height 370, width 3 * 1002 / 4 = 751 (not 3 * 250); left 20i + 3, top 40i + 132.
    const Rects all{{132, 3, 370, 751},   {172, 23, 370, 751},  {212, 43, 370, 751},  {252, 63, 370, 751},
                    {292, 83, 370, 751},  {332, 103, 370, 751}, {372, 123, 370, 751}, {412, 143, 370, 751},
                    {452, 163, 370, 751}, {492, 183, 370, 751}, {532, 203, 370, 751}, {572, 223, 370, 751}};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(cascadeLayout(1002, 741, n), Rects(all.begin(), all.begin() + n)) << n << " windows";
    EXPECT_TRUE(cascadeLayout(1002, 741, 0).empty());
}
