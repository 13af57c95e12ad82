/*
 * Keeps a single shared AnalysisState, created at the first call and reset by assignment, so
 * references already handed out stay valid.
 */
#include "analysis/analysis_state.h"

namespace vk::analysis {

AnalysisState& analysisState() {
    static AnalysisState state;
    return state;
}

void resetAnalysisState() {
    analysisState() = AnalysisState{};
}

} // namespace vk::analysis
