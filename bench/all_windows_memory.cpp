// Memory with everything open: twelve graph windows of five 100000-point traces each (60 traces),
// opened one after the other through the program's own opener on a running main window
// (offscreen), as a user filling every window would. Prints the process's peak resident memory
// beside the samples' own size as doubles (60 x 100000 x 8 bytes) and the memory of the running
// program before the first trace.
#include "bench_trace_file.h"
#include "files/files_state.h"
#include "files/trace_model.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/ui/scripted_prompter.h"
#include "program_bench.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/startup.h"
#include "shell/opener/trace_opener.h"
#include "shell/state/shell_state.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace vk;

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = bench::kBenchTracePoints;
constexpr int kTraces = files::kWindowCount * files::kSlotCount;

constexpr double kMB = 1e6;

// A field of /proc/self/status (given in kB) in MB: "VmHWM" the peak resident memory, "VmRSS" the
// current one.
double statusMb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr) * 1024.0 / kMB;
    return 0;
}

void BM_TwelveWindowsOfFiveTraces(benchmark::State& state) {
    const fs::path path = bench::writeBenchTraceFile(paths::workFolder());
    const double before = statusMb("VmRSS");
    int opened = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTraces; ++i) {
            files::OuvertureFichier(path, 0);
            // The windows draw what they show, as they do between two user commands.
            QApplication::processEvents();
        }
    }
    for (int w = 0; w < files::kWindowCount; ++w)
        for (int t = 0; t < files::kSlotCount; ++t)
            if (files::filesState().waveInfo.at(w, t).inUse() &&
                files::sampleCount(files::filesState().waveInfo.at(w, t).samples) == kPoints)
                ++opened;
    if (opened != kTraces || shell::shellState().nb_panel != files::kWindowCount)
        state.SkipWithError("not every trace was opened");
    const double samplesMb = double(kTraces) * kPoints * sizeof(double) / kMB;
    state.counters["traces"] = opened;
    state.counters["windows"] = shell::shellState().nb_panel;
    state.counters["rss_before_mb"] = before;
    state.counters["peak_rss_mb"] = statusMb("VmHWM");
    state.counters["samples_mb"] = samplesMb;
    state.counters["peak_per_samples"] = statusMb("VmHWM") / samplesMb;
}
// One pass: the peak of a process cannot be measured twice.
BENCHMARK(BM_TwelveWindowsOfFiveTraces)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return vk::bench::runInsideTheProgram(argc, argv);
}
