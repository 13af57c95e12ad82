/*
 * Turns register values into the setup buffer and back, and builds the trace file. Both setup
 * functions walk kSetupFields in order, so that table fixes the position and width of each value
 * in the file. Reordering it would make saved files unreadable.
 */
#include "instrument/kt7833/kt7833_files.h"

#include "platform/text/format.h"

namespace vk::instrument::kt7833 {

std::vector<std::uint8_t> composeSetupFile(const SetupValues& values) {
    std::vector<std::uint8_t> out(kSetupBufferBytes, 0);
    std::copy(kSetupMagic.begin(), kSetupMagic.end(), out.begin());
    std::size_t at = kSetupMagic.size();
    for (std::size_t i = 0; i < kSetupFields.size(); ++i) {
        // High byte first: 300 is stored as 1 and 44.
        if (kSetupFields[i].bytes == 2) out[at++] = static_cast<std::uint8_t>((values[i] / 256) & 0xFF);
        out[at++] = static_cast<std::uint8_t>(values[i] & 0xFF);
    }
    return out;
}

std::optional<SetupValues> parseSetupRegisters(std::span<const std::uint8_t> registerBytes) {
    // This one test covers all the indexing below.
    if (registerBytes.size() < static_cast<std::size_t>(kSetupRegisterBytes)) return std::nullopt;
    SetupValues values{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < kSetupFields.size(); ++i) {
        const auto& f = kSetupFields[i];
        int v = 0;
        if (f.bytes == 2) {
            v = registerBytes[at] * 256 + registerBytes[at + 1];
            at += 2;
        } else {
            // One-byte fields are signed: -1 is saved as 255 and comes back as -1.
            v = static_cast<std::int8_t>(registerBytes[at++]);
        }
        if (v < f.min || v > f.max) return std::nullopt;
        values[i] = v;
    }
    return values;
}

// Two samples could give "KT7833*2*5*125*9#" and two raw bytes. A sample may equal '*' or '#', so
// a reader must go by the count.
std::string composeTraceFile(int voltsIndex, int position, int timeIndex,
                             std::span<const std::uint8_t> samples) {
    std::string out = "KT7833*" + text::fmtInt(static_cast<long long>(samples.size())) + "*" +
                      text::fmtInt(voltsIndex) + "*" + text::fmtInt(position) + "*" +
                      text::fmtInt(timeIndex) + "#";
    out.append(reinterpret_cast<const char*>(samples.data()), samples.size());
    return out;
}

} // namespace vk::instrument::kt7833
