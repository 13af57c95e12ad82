#include "shell/edit/text_moves.h"

namespace vk::shell::edit {

TextPosition moveText(TextPosition p, TextMove move, AxisSpan xAxis, AxisSpan yAxis) {
    const double ry = yAxis.max - yAxis.min;
    const double rx = xAxis.max - xAxis.min;
    switch (move) {
    case TextMove::Down:
        if (p.y - 0.05 * ry > yAxis.min) p.y -= 0.1 * ry;
        break;
    case TextMove::Up:
        if (p.y + 0.1 * ry < yAxis.max) p.y += 0.1 * ry;
        break;
    case TextMove::Right:
        if (p.x + 0.05 * rx < xAxis.max) p.x += 0.02 * rx;
        break;
    case TextMove::Left:
        if (p.x - 0.02 * rx > xAxis.min) p.x -= 0.02 * rx;
        break;
    }
    return p;
}

} // namespace vk::shell::edit
