#pragma once
// The setup viewer's family views on a viewer panel: each reads the file, computes the cells of
// its table (instrument/setup_view) and adds one text control per cell to the panel.
#include "instrument/setup_view/setup_cells.h"

#include <cstddef>
#include <filesystem>

namespace vk::shell {

// 0 after the view is built; -1 when the file cannot be read or is not of the family (nothing is
// added to the panel).
int dvDRL9676_ViewSetup(int panel, const std::filesystem::path& path, std::size_t size);
int dvKT5833_ViewSetup(int panel, const std::filesystem::path& path);
int dvKT6333_ViewSetup(int panel, const std::filesystem::path& path);
int dvKT7833_ViewSetup(int panel, const std::filesystem::path& path);

// Adds the cells to the panel as text controls, headings in bold.
void drawSetupCells(int panel, const instrument::setup_view::SetupCells& cells);

} // namespace vk::shell
