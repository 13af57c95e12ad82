// Decoding 100000-point trace files: the multi-channel record, a long ScpiTraceFile chosen by its
// block marker, the same read from disk, and a text trace.
#include "../tests/files/fixtures.h"
#include "files/trace_file.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

using namespace vk::files;

namespace {
// Times the trace decoders on inputs prepared before the timed loops. wordsOf makes the sample
// words: a marker at every index divisible by 97, otherwise a scattered but repeatable value from
// 0x60000 to 0x9FFFF, for instance 0x979B1 at index 1. multiFile and scpiFile wrap such words into
// file images, each built once and shared by reference, and the benchmarks pass them to the
// decoders from memory or by way of a temporary file. The text benchmark builds its own input.
std::vector<std::uint32_t> wordsOf(std::size_t n) {
    std::vector<std::uint32_t> w(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = (i % 97 == 0) ? 0x80000000u : 0x60000u + (i * 2654435761u) % 0x40000u;
    return w;
}

// The one-channel multi-channel file; bench/decode_vs_numpy.py passes the file it times numpy on
// in VKDORAN_BENCH_TRACE so that both read the same bytes.
const test::Bytes& multiFile() {
    // A local static is filled on the first call only, so neither the reading nor the building is
    // repeated when the library calls a benchmark again.
    static const auto file = []() -> test::Bytes {
        if (const char* path = std::getenv("VKDORAN_BENCH_TRACE")) {
            std::ifstream in(path, std::ios::binary);
            return test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return test::multiFile("/tmp/________.trc", 0b0001,
                               {test::channelRecord(test::Header{}, wordsOf(100000))});
    }();
    return file;
}

const test::Bytes& scpiFile() {
    static const auto file = [] {
        auto f = test::scpiFile(test::Header{}, wordsOf(100000));
        // Five characters are copied to offsets 8 to 12; the end pointer marker + 5 leaves out the
        // string's closing zero.
        const char marker[] = "#5100";
        std::copy(marker, marker + 5, f.begin() + 8); // an unread header field
        return f;
    }();
    return file;
}

void BM_DecodeMultiChannelRecord(benchmark::State& state) {
    const auto& file = multiFile();
    for (auto _ : state) {
        // Set back to 0 in each iteration, so that no decode starts from a value left by the one
        // before.
        int memo = 0;
        auto r = decodeCurrentFamily(file, current_kind::MultiChannel, memo, {});
        if (!r.ok()) state.SkipWithError("the file does not decode");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_DecodeMultiChannelRecord);

void BM_ChooseAndDecodeScpi100000(benchmark::State& state) {
    const auto& file = scpiFile();
    for (auto _ : state) {
        int memo = 0;
        // No kind is passed here, unlike in the multi-channel benchmark, so choosing the format is
        // part of the time.
        auto out = decodeTraceBytes(file, file.size(), {}, memo);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ChooseAndDecodeScpi100000);

void BM_DecodeTraceFileFromDisk(benchmark::State& state) {
    // The process number in the name keeps two runs at the same time from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("vk_bench_" + std::to_string(::getpid()) + ".trc");
    const auto& file = multiFile();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the first decode. Having just been written, it will normally be read from the system's page
    // cache.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    for (auto _ : state) {
        int memo = 0;
        auto out = decodeTraceFile(path, {}, memo);
        benchmark::DoNotOptimize(out);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_DecodeTraceFileFromDisk);

void BM_ReadTextTrace(benchmark::State& state) {
    // Eight heading lines come before the data. Numbers use a decimal comma and tabs part the
    // columns: i = 201 gives "201,0e-6", "1,25" and "-0,5".
    std::string text = "Trigger\r\n2\r\n3\r\n4\r\n5\r\n6\r\nTime\tU1\tI1\r\ns\tV\tA\r\n";
    for (int i = 0; i < kTextTracePoints; ++i)
        text += std::to_string(i) + ",0e-6\t" + std::to_string(i % 200) + ",25\t-0,5\r\n";
    for (auto _ : state) {
        // Reading uses up the stream, so each iteration makes a new one; its copy of the text is
        // part of the time.
        std::istringstream in(text);
        auto r = readTextTrace(in, {});
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kTextTracePoints);
}
BENCHMARK(BM_ReadTextTrace);
} // namespace

BENCHMARK_MAIN();
