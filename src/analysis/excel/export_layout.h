#pragma once
// The layout of an export: which cell of which sheet gets what, for the windows of traces (every
// kind but the persistence map and the recorder) and for recorder windows. Pure: the caller reads
// the plots and descriptors from the window and shows the progress.
#include "analysis/excel/workbook_model.h"
#include "files/trace_model.h"
#include "shell/state/shell_state.h"

#include <array>
#include <string>
#include <vector>

namespace vk::analysis::excel {

// Points a sheet holds before the export goes on in the second sheet.
inline constexpr int kPointsPerSheet = 50000;
// Recordings: a sample below this carries no value.
inline constexpr double kFirstValidSample = -399;

// One trace slot of the window as plotted.
struct ExportSlot {
    bool present = false; // the slot holds a plot
    files::TraceDescriptor descriptor;
    std::vector<double> x; // X values as plotted (empty for a recorder window)
    std::vector<double> y; // Y values as plotted
};

// The words of the current language.
struct ExportWords {
    std::string extension; // "Waveform"
    std::string defauts;   // "Fault"
    std::string date;      // "Date "
    std::string attendre;  // "Please wait ..."
    std::string attention; // "Warning !"
    std::string decalibr;  // "Uncalibrated channel"
};

// What the export shows while it writes.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    // A new trace or block: progress back to 0 with this text line.
    virtual void start(const std::string& line) = 0;
    // Shows a whole percentage and polls the user once; false when the user aborted.
    virtual bool show(int percent) = 0;
    // A plain message pop-up.
    virtual void warn(const std::string& title, const std::string& text) = 0;
};

struct TraceWindowExport {
    int kind = 0; // WindowKind
    std::array<ExportSlot, files::kSlotCount> traces{};
    std::string yAxisName; // of the window's graph, for computed windows
    int xySlot = 0;        // an XY window: the slot whose trace gives X
};
void layoutTraceWindow(const TraceWindowExport& window, const ExportWords& words, Workbook& book,
                       ExportProgress& progress);

struct RecorderWindowExport {
    std::array<ExportSlot, files::kSlotCount> traces{};
    std::vector<shell::RecorderTimeRecord> records;
    bool twelveHour = false; // the date format in force (dates are written as date cells)
};
void layoutRecorderWindow(const RecorderWindowExport& window, const ExportWords& words, Workbook& book,
                          ExportProgress& progress);

// The block count of a recording with blocks of L samples.
int recorderBlockCount(std::int32_t blockLength);

} // namespace vk::analysis::excel
