#include "files/trace_placement.h"

#include "platform/paths/paths.h"

#include <cmath>
#include <fmt/format.h>

namespace vk::files {

PositionMarker positionMarker(int position, int graphHeight, int slot) {
    PositionMarker m;
    // Worked out in double so that no position can overflow the conversion to pixels.
    const double top = std::trunc((225.0 - position) * (graphHeight - 20) / 200.0 + 2.0);
    if (top > 4000000) return m;
    m.placed = true;
    double pixels = top;
    if (pixels < 2) {
        pixels = 2;
        m.clamped = true;
    }
    if (pixels > graphHeight - kMarkerHeight) {
        pixels = graphHeight - kMarkerHeight;
        m.clamped = true;
    }
    m.top = static_cast<int>(pixels);
    if (m.clamped) m.markerText = fmt::format("{} >", slot + 1);
    return m;
}

} // namespace vk::files
