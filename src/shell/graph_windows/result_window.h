#pragma once
// What the .sfc writer needs of a computed window, taken from the window table, the trace model
// and the window's graph.
#include "shell/results/function_result_file.h"

#include <array>
#include <vector>

namespace vk::shell {

struct ResultWindowData {
    FunctionResultWindow window;
    std::array<std::vector<double>, kResultSlots> values; // what the traces' spans point into
    ResultWindowData() = default;
    ResultWindowData(const ResultWindowData&) = delete;
    ResultWindowData& operator=(const ResultWindowData&) = delete;
    ResultWindowData(ResultWindowData&&) = delete;
};

// Window w (0 to nb_panel - 1): title as shown, kind, X mapping of graph 2, inserted texts, and for
// each occupied slot its descriptor and the plotted Y values (the trace model's samples when the
// graph holds no plot for it).
// The spans of data.window point into data.values.
void fillResultWindow(int w, ResultWindowData& data);

} // namespace vk::shell
