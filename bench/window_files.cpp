// Opening a long DRL recording (804136 bytes, four channels of 50000 samples, from disk) and
// exporting a five-trace recorder window of 100000 points as a .csv table (to disk).
// bench/window_files_vs_numpy.py runs these beside numpy doing the same work.
#include "files/recorder_file.h"
#include "files/text_table.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace vk::files;
namespace fs = std::filesystem;

namespace {

fs::path benchFile(const char* name) {
    const char* dir = std::getenv("VK_BENCH_DIR");
    return fs::path(dir ? dir : fs::temp_directory_path().string()) / name;
}

// The recording numpy reads too: written here unless the script has written it.
fs::path longRecording() {
    const fs::path p = benchFile("bench_long.rec");
    if (fs::exists(p) && fs::file_size(p) == kRecLongBytes) return p;
    std::vector<char> bytes(kRecLongBytes, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    // First record's block length 2500 and valid channel headers: index 1 duration, range 8, factor 1.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (24 - 8 * k));
    };
    put32(24, 2500);
    for (int c = 0; c < 4; ++c) {
        const std::size_t at = 100 * 40 + static_cast<std::size_t>(c) * (34 + 200000);
        bytes[at + 2] = 0;
        bytes[at + 3] = 1;
        put32(at + 4, 0x3F800000u);
        for (int k = 0; k < 8; ++k)
            bytes[at + 12 + static_cast<std::size_t>(k)] = 0;
        bytes[at + 22] = 0;
        bytes[at + 23] = 8;
    }
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

void BM_OpenLongRecording(benchmark::State& state) {
    const fs::path p = longRecording();
    for (auto _ : state) {
        auto r = dvDRL9676_FileRecToGraph(p, recorder_kind::Long, 0);
        if (!r.ok()) state.SkipWithError("recording not decoded");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_OpenLongRecording)->Unit(benchmark::kMillisecond);

void BM_SaveRecorderCsv(benchmark::State& state) {
    WindowTraces w{};
    for (int t = 0; t < kSlotCount; ++t) {
        auto& d = w[static_cast<std::size_t>(t)].descriptor;
        d.pointCount = 100000;
        d.secondsPerDivision = 20000;
        d.secondsPerPoint = 0.2;
        d.gain = 0.01 * (t + 1);
        d.offset = 0.5 * t;
        d.unit = std::string(1, 'V');
        d.plotHandle = t + 1;
        DoubleSamples s(100000);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<double>((i * 7919 + static_cast<std::size_t>(t)) % 4001) / 10.0 - 200.0;
        w[static_cast<std::size_t>(t)].samples = std::move(s);
    }
    const fs::path p = benchFile("bench_table.csv");
    for (auto _ : state) {
        const std::string table = recorderTextTable(w, ';');
        std::ofstream(p, std::ios::binary).write(table.data(), static_cast<std::streamsize>(table.size()));
    }
}
BENCHMARK(BM_SaveRecorderCsv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
