#pragma once
// Column flow of a table of texts placed at fixed pixels (the setup views): texts that start at
// the same left form a column; a column moves right, never left, until it clears every text of
// the columns before it on the rows they share, and each column moves at least as far as the one
// before it, so the table keeps its order and its spacing. No UI: widths come from the caller.
#include <vector>

namespace vk::shell::viewers {

struct FlowBox {
    int top = 0;
    int left = 0;
    int width = 0;
};

// The gap kept between a text and the next column's text on the same row.
inline constexpr int kFlowGap = 8;

// The new left of each box, in the order given; `margin` is the least left of all.
std::vector<int> flowColumns(const std::vector<FlowBox>& boxes, int margin);

} // namespace vk::shell::viewers
