// Opening a 100000-point trace file into a graph window: decoding, the backing copy, the plot
// and the marker, on a running main window (offscreen). Each round clears the slot again. Beside
// it, a plain read of the same file. The run prints the open, wall and CPU time, beside the plain
// read (goal: the open at most 2 ms wall).
#include "bench_clock.h"
#include "bench_trace_file.h"
#include "files/files_state.h"
#include "platform/clock/clock.h"
#include "platform/graph/graph_model.h"
#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/scripted_prompter.h"
#include "program_bench.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/startup.h"
#include "shell/opener/trace_opener.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace vk;

namespace {

namespace fs = std::filesystem;

// Milliseconds per round, wall and CPU (every thread), summed over the timed part of each round.
struct PerRound {
    double wallMs = 0;
    double cpuMs = 0;
    std::int64_t rounds = 0;
    void add(double wall, double cpu) {
        wallMs += wall;
        cpuMs += cpu;
        ++rounds;
    }
    double wall() const { return rounds ? wallMs / static_cast<double>(rounds) : 0; }
    double cpu() const { return rounds ? cpuMs / static_cast<double>(rounds) : 0; }
};
PerRound g_open, g_plainRead;

// Times fn and adds it to out.
template <typename Fn> void timed(PerRound& out, Fn&& fn) {
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = vk::bench::processCpuMs();
    fn();
    out.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count(),
            vk::bench::processCpuMs() - cpu0);
}

void BM_OpenMultiChannelTrace100000(benchmark::State& state) {
    const fs::path path = bench::writeBenchTraceFile(paths::workFolder());
    auto& sh = shell::shellState();
    g_open = {};
    for (auto _ : state) {
        timed(g_open, [&] { files::OuvertureFichier(path, 0); });
        state.PauseTiming();
        auto& slot = files::filesState().waveInfo.at(0, 0);
        if (auto* g = ui::graphModel(sh.Info[0].panel, shell::graph_window::Graph))
            g->deletePlot(slot.descriptor.plotHandle);
        slot = files::Trace{};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_OpenMultiChannelTrace100000)->Unit(benchmark::kMillisecond);

// The reference beside it: reading the same file whole, nothing else.
void BM_PlainReadOfTheFile(benchmark::State& state) {
    const fs::path path = bench::writeBenchTraceFile(paths::workFolder());
    g_plainRead = {};
    for (auto _ : state) {
        timed(g_plainRead, [&] {
            const auto bytes = paths::readWholeFile(path, std::size_t(1) << 24);
            benchmark::DoNotOptimize(bytes);
        });
    }
}
BENCHMARK(BM_PlainReadOfTheFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vk::bench::runInsideTheProgram(argc, argv, [] {
        if (g_open.wall() > 0 && g_plainRead.wall() > 0)
            std::printf("open and plot %.2f ms wall (%.2f ms CPU), plain read %.3f ms wall (%.3f ms CPU): "
                        "ratio %.0fx wall (goal: the open <= 2 ms wall)\n",
                        g_open.wall(), g_open.cpu(), g_plainRead.wall(), g_plainRead.cpu(),
                        g_open.wall() / g_plainRead.wall());
    });
}
