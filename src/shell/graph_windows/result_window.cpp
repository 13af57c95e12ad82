#include "shell/graph_windows/result_window.h"

#include "files/files_state.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

namespace vk::shell {

namespace {

std::vector<double> plottedValues(const graph::GraphModel* g, const files::Trace& trace) {
    if (g)
        if (const graph::Plot* plot = g->plot(trace.descriptor.plotHandle); plot && plot->pointCount() > 0)
            return plot->y.values;
    std::vector<double> values;
    const std::size_t n = files::sampleCount(trace.samples);
    values.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        values.push_back(files::sampleAt(trace.samples, i));
    return values;
}

} // namespace

void fillResultWindow(int w, ResultWindowData& data) {
    const GraphWindow& info = shellState().Info[static_cast<std::size_t>(w)];
    const graph::GraphModel* g = ui::graphModel(info.panel, graph_window::Graph);
    FunctionResultWindow& r = data.window;
    r.title = ui::panelTitle(info.panel);
    r.kind = info.kind;
    r.xAxisMapping = g && g->axis(graph::AxisId::X).logarithmic ? 1 : 0;
    for (std::size_t k = 0; k < r.insertedTexts.size(); ++k) {
        const InsertedText& t = info.insertedText[k];
        r.insertedTexts[k] = ResultInsertedText{t.plotHandle, t.x, t.y, t.text};
    }
    const auto& traces = files::filesState().waveInfo.window(w);
    for (std::size_t t = 0; t < traces.size(); ++t) {
        const files::Trace& trace = traces[t];
        if (!trace.inUse()) continue;
        data.values[t] = plottedValues(g, trace);
        const files::TraceDescriptor& d = trace.descriptor;
        ResultTrace rt;
        rt.position = d.position;
        rt.offset = d.offset;
        rt.secondsPerDivision = d.secondsPerDivision;
        rt.gain = d.gain;
        rt.kindFlag = d.kindFlag;
        rt.unitsPerDivision = d.unitsPerDivision;
        rt.secondsPerPoint = d.secondsPerPoint;
        rt.multiplier = d.multiplier;
        rt.coupling = d.coupling;
        rt.bandwidthLimit = d.bandwidthLimit;
        rt.unit = d.unit;
        rt.values = data.values[t];
        r.traceSlots[t] = std::move(rt);
    }
}

} // namespace vk::shell
