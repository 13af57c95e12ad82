// Exporting a window of five 100000-point traces to an .xlsx workbook (layout and file), with the
// peak resident memory of the process as a counter. bench/excel_vs_openpyxl.py runs this beside
// openpyxl's write-only mode writing the same cells.
#include "analysis/excel/export_layout.h"
#include "analysis/excel/xlsx_file.h"
#include "platform/paths/paths.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sys/resource.h>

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
    const ExportWords words{"Waveform", "Fault", "Date ", "Please wait ...", "Warning !", "Uncalibrated channel"};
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
BENCHMARK(BM_ExportFiveTraces)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vk::paths::WorkFolderGuard work;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
