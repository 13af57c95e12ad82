#pragma once
// A setup view as a list of cells: each cell is one text that the setup viewer shows at a fixed
// place (row r at top 14 * r). Headings are drawn set apart (bold). The views compute the cells
// from the file's bytes; the viewer only draws them.
#include <string>
#include <vector>

namespace vk::instrument::setup_view {

inline constexpr int kRowHeight = 14;
inline constexpr int kFooterTop = 308;

struct SetupCell {
    std::string text;
    int top = 0;
    int left = 0;
    bool heading = false;
    friend bool operator==(const SetupCell&, const SetupCell&) = default;
};

using SetupCells = std::vector<SetupCell>;

// Appends cells by row.
class CellWriter {
public:
    void text(int row, int left, std::string t) {
        cells_.push_back({std::move(t), kRowHeight * row, left, false});
    }
    void heading(int row, int left, std::string t) {
        cells_.push_back({std::move(t), kRowHeight * row, left, true});
    }
    void at(int top, int left, std::string t) { cells_.push_back({std::move(t), top, left, false}); }
    SetupCells take() { return std::move(cells_); }

private:
    SetupCells cells_;
};

} // namespace vk::instrument::setup_view
