#pragma once
// The steps of an inserted text moved in the insert-text dialog, in graph coordinates: down and up
// by a tenth of the Y axis' range, right and left by a fiftieth of the X axis' range, each only
// while the text stays inside the axis with a margin.
namespace vk::shell::edit {

enum class TextMove { Down, Up, Right, Left };

struct AxisSpan {
    double min = 0;
    double max = 1;
};

struct TextPosition {
    double x = 0;
    double y = 0;
    bool operator==(const TextPosition&) const = default;
};

TextPosition moveText(TextPosition p, TextMove move, AxisSpan xAxis, AxisSpan yAxis);

} // namespace vk::shell::edit
