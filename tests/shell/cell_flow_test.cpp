// The column flow of the setup viewer: columns move right only as far as the texts of the columns
// before them need on the rows they share, and never closer to the edge than the margin.
#include "shell/viewers/cell_flow.h"

#include <gtest/gtest.h>

namespace vk::shell::viewers {
namespace {

TEST(CellFlow, ColumnsClearTheTextsBeforeThemOnSharedRows) {
    // A heading at 0 (row 28), labels at 10, values at 120; a long label on row 42.
    const std::vector<FlowBox> boxes{{28, 0, 130},  {42, 10, 140}, {56, 10, 60},
                                     {42, 120, 50}, {56, 120, 50}, {28, 200, 40}};
    const std::vector<int> lefts = flowColumns(boxes, 8);
    // The margin moves everything 8 to the right.
    EXPECT_EQ(lefts[0], 8);
    EXPECT_EQ(lefts[1], 18);
    EXPECT_EQ(lefts[2], 18);
    // Values clear the long label: 18 + 140 + the gap.
    EXPECT_EQ(lefts[3], 18 + 140 + kFlowGap);
    EXPECT_EQ(lefts[4], lefts[3]);
    // The next column keeps its distance from the values (80), as the values moved by 46.
    EXPECT_EQ(lefts[5], 200 + (lefts[3] - 120));
}

TEST(CellFlow, ColumnsThatFitStayWhereTheyAre) {
    const std::vector<FlowBox> boxes{{0, 10, 50}, {0, 120, 50}, {14, 200, 30}};
    EXPECT_EQ(flowColumns(boxes, 8), (std::vector<int>{10, 120, 200}));
}

} // namespace
} // namespace vk::shell::viewers
