// Reading an older family's trace file for its decoder: at most its first 805000 bytes.
#include "files/error_numbers.h"
#include "files/older/older_traces.h"
#include "files/trace_file.h"

#include <fstream>
#include <vector>

namespace vk::files {

namespace {
DecodeResult decodeFile(const std::filesystem::path& path,
                        DecodeResult (*decode)(std::span<const std::uint8_t>)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return DecodeResult::failure(err::InvalidFormat);
    std::vector<std::uint8_t> data(kOlderFamilyReadBytes);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (in.bad()) return DecodeResult::failure(err::InvalidFormat);
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return decode(data);
}
} // namespace

DecodeResult dvKT5833_FileToGraph(const std::filesystem::path& path) {
    return decodeFile(path, dvKT5833_TransformData);
}

DecodeResult dvKT6333_FileToGraph(const std::filesystem::path& path) {
    return decodeFile(path, dvKT6333_TransformData);
}

DecodeResult dvKT7833_FileToGraph(const std::filesystem::path& path) {
    return decodeFile(path, dvKT7833_TransformData);
}

} // namespace vk::files
