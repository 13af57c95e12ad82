#include "analysis/analysis_install.h"

#include "analysis/excel/excel_export.h"

namespace vk::analysis {

void installAnalysis() {
    // Each entry this library brings is set here, e.g. shellHooks().fermetureExcel = FermetureExcel.
    excel::installExcelExport();
}

} // namespace vk::analysis
