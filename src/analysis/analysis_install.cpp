#include "analysis/analysis_install.h"

namespace vk::analysis {

void installAnalysis() {
    // Each entry this library brings is set here, e.g. shellHooks().fermetureExcel = FermetureExcel.
}

} // namespace vk::analysis
