#pragma once
// The workbook export of the active graph window: the options panel `ExcelPanel` (folder, file
// name, run, export, quit), the progress pop-up `ExcelProgressPanel` with its abort button (Esc),
// and the overwrite question. The workbook is written directly as an .xlsx file: there is no
// spreadsheet program to start or to close.
#include "platform/ui/types.h"

#include <string>

namespace vk::analysis::excel {

// Controls of ExcelPanel (panel 11).
namespace excel_panel {
inline constexpr int Run = 2;
inline constexpr int Export = 3;
inline constexpr int Quit = 4;
inline constexpr int Folder = 5;
inline constexpr int Browse = 6;
inline constexpr int FileName = 7;
inline constexpr int Message = 8;
} // namespace excel_panel

// Controls of ExcelProgressPanel (panel 27).
namespace excel_progress {
inline constexpr int Number = 27;
inline constexpr int Bar = 2;
inline constexpr int Abort = 3;
inline constexpr int Text = 4;
} // namespace excel_progress

// The name proposed for the next export: "vkdoranNN.xlsx" of counter + 1.
std::string proposedFileName(int fileCounter);

// Callback of the run (2), quit (4) and browse (6) buttons; commit events only.
int LancerExcel(int panel, int control, ui::Event event, int data1, int data2);
// Callback of the export button (3); commit events only.
int ExporterExcel(int panel, int control, ui::Event event, int data1, int data2);

// Options command 31: fills and shows the options panel.
void showExcelPanel();
// The labels of ExcelPanel in the current language (its title stays).
void TraducExcel(int panel);

// Registers the callbacks and the Options command's hook.
void installExcelExport();

} // namespace vk::analysis::excel
