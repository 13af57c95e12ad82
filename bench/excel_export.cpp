// Exporting a window of five 100000-point traces to an .xlsx workbook (layout and file), with the
// peak resident memory of the process as a counter; beside it the library's floor: libxlsxwriter
// writing the same cells bare, with the same workbook options and nothing of ours.
// bench/excel_vs_openpyxl.py runs both beside openpyxl's write-only mode writing the same cells.
#include "analysis/excel/export_layout.h"
#include "analysis/excel/xlsx_file.h"
#include "platform/paths/paths.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

using namespace vk::analysis::excel;

struct NoProgress : ExportProgress {
    void start(const std::string&) override {}
    bool show(int) override { return true; }
    void warn(const std::string&, const std::string&) override {}
};

TraceWindowExport fiveTraces() {
    TraceWindowExport w;
    for (std::size_t t = 0; t < w.traces.size(); ++t) {
        auto& s = w.traces[t];
        s.present = true;
        s.descriptor.gain = 0.01;
        s.descriptor.secondsPerPoint = 1e-6;
        s.descriptor.secondsPerDivision = 1e-4;
        s.descriptor.pointCount = 100000;
        for (int i = 0; i < 100000; ++i) {
            s.x.push_back(i);
            s.y.push_back(std::round(100 * std::sin(i * 0.001 * double(t + 1))));
        }
    }
    return w;
}

void BM_ExportFiveTraces(benchmark::State& state) {
    const auto window = fiveTraces();
    const ExportWords words{"Waveform",        "Fault",     "Date ",
                            "Please wait ...", "Warning !", "Uncalibrated channel"};
    QTemporaryDir dir;
    const std::filesystem::path target = std::filesystem::path(dir.path().toStdString()) / "bench.xlsx";
    for (auto _ : state) {
        Workbook book;
        NoProgress progress;
        layoutTraceWindow(window, words, book, progress);
        if (!writeXlsx(book, target).empty()) state.SkipWithError("write failed");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["cells"] = 5.0 * 2 * 100000;
}
BENCHMARK(BM_ExportFiveTraces)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same cells written straight from the samples: headings, then per row X and Y of each trace
// (X = i x secondsPerPoint, Y = sample x gain), points 50000 and on in the second sheet.
void BM_LibraryFloor(benchmark::State& state) {
    const auto window = fiveTraces();
    QTemporaryDir dir;
    const std::string target = (std::filesystem::path(dir.path().toStdString()) / "floor.xlsx").string();
    const std::string tmpdir = vk::paths::workFolder().string();
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmpdir.c_str());
        lxw_workbook* wb = workbook_new_opt(target.c_str(), &options);
        for (int s = 0; s < 2; ++s) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, s == 0 ? "1 -> 50000" : "50001 -> 100000");
            for (lxw_col_t t = 0; t < 5; ++t) {
                const std::string title =
                    "Waveform " + std::to_string(t + 1) + (s == 0 ? " (1 -> 50000)" : " (50001 -> 100000)");
                worksheet_write_string(ws, 0, 3 * t, title.c_str(), nullptr);
            }
            for (lxw_col_t t = 0; t < 5; ++t) {
                worksheet_write_string(ws, 1, 3 * t, "t (s)", nullptr);
                worksheet_write_string(ws, 1, 3 * t + 1, "Volts", nullptr);
            }
            for (std::size_t i = 0; i < 50000; ++i) {
                const std::size_t p = 50000 * static_cast<std::size_t>(s) + i;
                const auto row = static_cast<lxw_row_t>(i + 2);
                for (std::size_t t = 0; t < 5; ++t) {
                    const auto& trace = window.traces[t];
                    const auto col = static_cast<lxw_col_t>(3 * t);
                    worksheet_write_number(ws, row, col, trace.x[p] * trace.descriptor.secondsPerPoint,
                                           nullptr);
                    worksheet_write_number(ws, row, col + 1, trace.y[p] * trace.descriptor.gain, nullptr);
                }
            }
        }
        if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("write failed");
    }
    state.counters["cells"] = 5.0 * 2 * 100000;
}
BENCHMARK(BM_LibraryFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vk::paths::WorkFolderGuard work;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
