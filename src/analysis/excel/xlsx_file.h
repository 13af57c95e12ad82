#pragma once
// Writes a workbook model as an .xlsx file. The workbook library writes every part but the cells;
// the rows are formatted and compressed in pieces on several threads and set into the library's
// sheet parts, into a temporary file beside the target that replaces it only when the whole
// workbook was written.
#include "analysis/excel/workbook_model.h"

#include <filesystem>
#include <string>

namespace vk::analysis::excel {

// Empty on success; otherwise why the workbook could not be written (the target is untouched).
std::string writeXlsx(const Workbook& book, const std::filesystem::path& target);

} // namespace vk::analysis::excel
