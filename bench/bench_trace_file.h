// The trace file the opening benchmarks open: one channel of 100000 points of the current family's
// multi-channel format, with a no-sample marker every 97 points.
#pragma once

#include "../tests/files/fixtures.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vk::bench {

inline constexpr int kBenchTracePoints = 100000;

inline std::filesystem::path writeBenchTraceFile(const std::filesystem::path& folder) {
    std::vector<std::uint32_t> words(kBenchTracePoints);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = (i % 97 == 0) ? 0x80000000u : 0x60000u + (i * 2654435761u) % 0x40000u;
    const auto bytes = files::test::multiFile("bench.trc", 0b0001,
                                              {files::test::channelRecord(files::test::Header{}, words)});
    const std::filesystem::path path = folder / "bench.trc";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace vk::bench
