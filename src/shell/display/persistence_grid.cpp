#include "shell/display/persistence_grid.h"

#include "shell/display/window_kinds.h"

namespace vk::shell::display {

std::vector<Segment> graticuleSegments() {
    std::vector<Segment> s;
    for (int y = -75; y <= 75; y += 25)
        s.push_back({0, double(y), 1000, double(y)});
    for (int x = 100; x <= 900; x += 100)
        s.push_back({double(x), -100, double(x), 100});
    for (int x = 20; x <= 1000; x += 20)
        s.push_back({double(x), -3, double(x), 3});
    return s;
}

std::optional<int> persistenceMapSlot(const files::WindowTraces& traces) {
    std::optional<int> last;
    for (int k = 0; k < 4 && traces[static_cast<std::size_t>(k)].inUse(); ++k)
        last = k;
    return last;
}

GridPlan gridCommand(int kind, bool xGridVisible, const files::WindowTraces& traces,
                     std::span<const int> graticulePlots) {
    GridPlan p;
    p.gridVisible = !xGridVisible;
    if (kind != window_kind::Persistence) return p;
    p.deletePlots.assign(graticulePlots.begin(), graticulePlots.end());
    if (p.gridVisible) {
        p.drawGraticule = true;
    } else if (const auto slot = persistenceMapSlot(traces)) {
        p.remapSlot = *slot;
        p.replacedMapPlot = traces[static_cast<std::size_t>(*slot)].descriptor.plotHandle;
    }
    return p;
}

GridPlan liveGridCommand(bool xGridVisible) {
    GridPlan p;
    p.gridVisible = !xGridVisible;
    p.liveGridFlag = !xGridVisible;
    return p;
}

} // namespace vk::shell::display
