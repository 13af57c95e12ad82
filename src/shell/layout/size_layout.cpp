#include "shell/layout/size_layout.h"

namespace vk::shell::layout {

SizeLayout graphSizeLayout(const SizeInput& in) {
    SizeLayout out;
    const int width = in.panelWidth - in.stripWidth;
    if (width > 0 && width != in.graphWidth) {
        out.graphWidth = width;
        out.scrollWidth = in.panelWidth + 2 - in.stripWidth;
    }
    const int height = in.panelHeight - 15;
    if (height != in.graphHeight) {
        out.graphHeight = height;
        out.scrollTop = in.panelHeight - 16;
        for (std::size_t t = 0; t < in.markers.size(); ++t) {
            const MarkerState& m = in.markers[t];
            if (!m.occupied || !m.visible) continue;
            if (m.top + 16 == in.graphHeight) {
                out.markerTop[t] = in.panelHeight - 31;
            } else if (m.top != 2) {
                out.markerTop[t] =
                    static_cast<int>((225.0 - m.position) * (in.panelHeight - 36) / 200.0 + 2.0);
            }
        }
    }
    return out;
}

} // namespace vk::shell::layout
