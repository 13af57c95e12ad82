#pragma once
// Layout problems of a panel as the user would see them: visible labels and controls that overlap,
// run past their panel (or straddle a frame), or are too small to show their whole text.
#include <QWidget>
#include <string>
#include <vector>

namespace vk::testing {

// The problems of one panel's client area (or tab page); `where` names it in the messages.
std::vector<std::string> layoutProblems(const QWidget* area, const std::string& where);

// The problems of the column headings shown in `window` (the detail view of a file dialog): a
// heading its column cuts, given the room the style leaves it beside a sort arrow (the user may
// sort by any column), or a column that lies past the right edge of its view.
std::vector<std::string> headingProblems(const QWidget* window, const std::string& where);

// The problems, one per line, for a test message.
std::string joined(const std::vector<std::string>& problems);

} // namespace vk::testing
