#include "files/trace_file.h"

#include "files/error_numbers.h"
#include "files/older/older_traces.h"
#include "platform/paths/file_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace vk::files {

namespace fs = std::filesystem;

namespace {
TraceFileOutcome olderFamily(DecoderChoice choice, std::span<const std::uint8_t> file) {
    TraceFileOutcome out;
    out.choice = choice;
    const auto bytes = file.first(std::min(file.size(), kOlderFamilyReadBytes));
    switch (choice.decoder) {
    case TraceDecoder::KT7833:
        out.result = dvKT7833_TransformData(bytes);
        break;
    case TraceDecoder::KT6333:
        out.result = dvKT6333_TransformData(bytes);
        break;
    default:
        out.result = dvKT5833_TransformData(bytes);
        break;
    }
    return out;
}
} // namespace

std::size_t traceFileByteLimit(const DecoderChoice& choice) {
    switch (choice.decoder) {
    case TraceDecoder::CurrentFamily:
    case TraceDecoder::TextTrace:
        return kMaxTraceFileBytes;
    case TraceDecoder::KT7833:
    case TraceDecoder::KT6333:
    case TraceDecoder::KT5833:
        return kOlderFamilyReadBytes;
    }
    return kMaxTraceFileBytes;
}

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
    const auto unreadable = [&memoChannel] {
        memoChannel = 0;
        TraceFileOutcome out;
        out.result = DecodeResult::failure(err::InvalidFormat);
        return out;
    };
    // The file is read into memory once, as far as its decoder reads (the header first, which
    // chooses the decoder); its size is the one it had when it was opened.
    paths::FileReader file(path);
    std::vector<std::uint8_t> bytes;
    if (!file.isOpen() || !file.readUpTo(bytes, kTraceHeaderBytes)) return unreadable();
    const auto choice = chooseDecoder(bytes, file.size());
    if (choice.decoder == TraceDecoder::TextTrace) {
        // Text traces are read line by line, no further than the lines they use.
        std::ifstream in(path, std::ios::binary);
        if (!in) return unreadable();
        memoChannel = 0;
        TraceFileOutcome out;
        out.choice = choice;
        out.result = readTextTrace(in, hooks.chooseColumn);
        return out;
    }
    if (!file.readUpTo(bytes, traceFileByteLimit(choice))) return unreadable();
    auto out = decodeTraceBytes(bytes, file.size(), hooks, memoChannel);
    out.bytes = std::move(bytes);
    return out;
}

} // namespace vk::files
