#include "shell/viewers/cell_flow.h"

#include <algorithm>
#include <map>

namespace vk::shell::viewers {

std::vector<int> flowColumns(const std::vector<FlowBox>& boxes, int margin) {
    // Columns by their left, in increasing order, with the boxes that start there.
    std::map<int, std::vector<std::size_t>> columns;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        columns[boxes[i].left].push_back(i);
    std::vector<int> out(boxes.size(), 0);
    std::map<int, int> rightOnRow; // top -> right edge of the texts placed so far on that row
    int shift = 0;
    bool first = true;
    for (const auto& [left, members] : columns) {
        int newLeft = first ? std::max(left, margin) : left + shift;
        first = false;
        for (std::size_t i : members)
            if (auto it = rightOnRow.find(boxes[i].top); it != rightOnRow.end())
                newLeft = std::max(newLeft, it->second + kFlowGap);
        shift = newLeft - left;
        for (std::size_t i : members) {
            out[i] = newLeft;
            int& right = rightOnRow[boxes[i].top];
            right = std::max(right, newLeft + boxes[i].width);
        }
    }
    return out;
}

} // namespace vk::shell::viewers
