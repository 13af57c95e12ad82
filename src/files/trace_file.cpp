#include "files/trace_file.h"

#include "files/error_numbers.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace vk::files {

namespace fs = std::filesystem;

namespace {
// Reads up to `limit` bytes from the current position.
std::vector<std::uint8_t> readUpTo(std::istream& in, std::size_t limit) {
    std::vector<std::uint8_t> data(limit);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(limit));
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return data;
}

TraceFileOutcome olderFamily(DecoderChoice choice, std::span<const std::uint8_t> file) {
    TraceFileOutcome out;
    out.choice = choice;
    const auto n = std::min(file.size(), kOlderFamilyReadBytes);
    out.bytes.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}
} // namespace

std::optional<int> missingTraceFileError(const fs::path& path, bool userFlag, int& memoChannel) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return std::nullopt;
    memoChannel = 0;
    return userFlag ? err::NoFile : err::NoWaveformInBuffer;
}

TraceFileOutcome decodeTraceBytes(std::span<const std::uint8_t> file, std::uintmax_t fileSize,
                                  const TraceDecodeHooks& hooks, int& memoChannel) {
    const auto choice = chooseDecoder(file, fileSize);
    if (choice.decoder == TraceDecoder::CurrentFamily) {
        TraceFileOutcome out;
        out.choice = choice;
        out.result = decodeCurrentFamily(file, choice.kind, memoChannel, hooks.chooseChannel);
        return out;
    }
    memoChannel = 0;
    if (choice.decoder == TraceDecoder::TextTrace) {
        std::istringstream text(std::string(reinterpret_cast<const char*>(file.data()), file.size()));
        TraceFileOutcome out;
        out.choice = choice;
        out.result = readTextTrace(text, hooks.chooseColumn);
        return out;
    }
    return olderFamily(choice, file);
}

TraceFileOutcome decodeTraceFile(const fs::path& path, const TraceDecodeHooks& hooks, int& memoChannel) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        memoChannel = 0;
        TraceFileOutcome out;
        out.result = DecodeResult::failure(err::InvalidFormat);
        return out;
    }
    auto header = readUpTo(in, kTraceHeaderBytes);
    const auto choice = chooseDecoder(header, size);
    if (choice.decoder == TraceDecoder::TextTrace) {
        // Text traces are read line by line, whatever their length.
        memoChannel = 0;
        in.clear();
        in.seekg(0);
        TraceFileOutcome out;
        out.choice = choice;
        out.result = readTextTrace(in, hooks.chooseColumn);
        return out;
    }
    auto rest = readUpTo(in, kMaxTraceFileBytes - header.size());
    header.insert(header.end(), rest.begin(), rest.end());
    return decodeTraceBytes(header, size, hooks, memoChannel);
}

} // namespace vk::files
