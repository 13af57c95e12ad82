#pragma once
// Writes a workbook model as an .xlsx file. The cells stream out row by row (constant memory), into
// a temporary file beside the target that replaces it only when the whole workbook was written.
#include "analysis/excel/workbook_model.h"

#include <filesystem>
#include <string>

namespace vk::analysis::excel {

// Empty on success; otherwise why the workbook could not be written (the target is untouched).
std::string writeXlsx(const Workbook& book, const std::filesystem::path& target);

} // namespace vk::analysis::excel
