/*
 * Builds and checks the text frames that carry register reads and writes. A frame is STX, then
 * address, digit count, data words and checksum as zero-padded decimal fields, then ETX; a reply
 * wraps one in an acknowledge byte and a closing byte. Requests are made by buildFrame, and
 * register replies go through oneWordValue, parseReply and parseFrame, which reject the whole
 * reply on any mismatch. Trace replies take a looser path through traceSamples, which keeps what
 * it can read. Nothing here touches the session or holds state.
 */
#include "instrument/kt7833/register_frame.h"

#include "platform/text/format.h"

#include <algorithm>

namespace vk::instrument::kt7833 {

namespace {
// Taking the sum modulo this keeps the checksum within one field.
constexpr int kChecksumModulus = kMaxFieldValue + 1;
constexpr std::size_t kFrameOverhead = 1 + 3 * kFieldDigits + 1; // STX, address, count, checksum, ETX

bool inField(int v) {
    return v >= 0 && v <= kMaxFieldValue;
}

std::optional<int> digitsAt(std::string_view text, std::size_t offset, std::size_t count) {
    // Compared by subtraction, after the offset test, so that a large offset cannot wrap round.
    if (offset > text.size() || text.size() - offset < count) return std::nullopt;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[offset + i];
        // Signs and spaces are refused too, so a result is never negative.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}
} // namespace

std::optional<int> fourDigits(std::string_view text, std::size_t offset) {
    return digitsAt(text, offset, kFieldDigits);
}

// The count enters the sum in digits, not words: address 100 with the single word 25 gives 100 + 4
// + 25 = 129.
int frameChecksum(int address, std::span<const int> words) {
    int sum = address + static_cast<int>(words.size()) * kFieldDigits;
    for (const int w : words)
        sum += w;
    return sum % kChecksumModulus;
}

// Address 100 with the word 25 becomes STX, 0100 0004 0025 0129, ETX. A value that does not fit
// its field gives nullopt, as it would shift all the fields after it.
std::optional<std::string> buildFrame(const RegisterFrame& frame) {
    if (!inField(frame.address) || frame.words.size() > kMaxWords) return std::nullopt;
    std::string out(1, kStx);
    out += text::fmtIntZeroPad(frame.address, kFieldDigits);
    out += text::fmtIntZeroPad(static_cast<long long>(frame.words.size()) * kFieldDigits, kFieldDigits);
    for (const int w : frame.words) {
        if (!inField(w)) return std::nullopt;
        out += text::fmtIntZeroPad(w, kFieldDigits);
    }
    out += text::fmtIntZeroPad(frameChecksum(frame.address, frame.words), kFieldDigits);
    out += kEtx;
    return out;
}

// With no words the count is 0 and the checksum equals the address. An address that does not fit
// gives an empty string.
std::string readRequest(int address) {
    return buildFrame({address, {}}).value_or(std::string());
}

std::string writeRequest(int address, int value) {
    return buildFrame({address, {value}}).value_or(std::string());
}

std::optional<RegisterFrame> parseFrame(std::string_view bytes) {
    if (bytes.size() < kFrameOverhead || bytes.front() != kStx || bytes.back() != kEtx) return std::nullopt;
    const auto address = fourDigits(bytes, 1);
    const auto count = fourDigits(bytes, 1 + kFieldDigits);
    // The announced count must be whole words, within the limit and in exact agreement with the
    // length, so the loop below stays inside the frame.
    if (!address || !count || *count % kFieldDigits != 0 ||
        static_cast<std::size_t>(*count) > kMaxWords * kFieldDigits ||
        bytes.size() != kFrameOverhead + static_cast<std::size_t>(*count))
        return std::nullopt;
    RegisterFrame frame{*address, {}};
    std::size_t at = 1 + 2 * kFieldDigits;
    for (int i = 0; i < *count / kFieldDigits; ++i, at += kFieldDigits) {
        const auto w = fourDigits(bytes, at);
        if (!w) return std::nullopt;
        frame.words.push_back(*w);
    }
    // After the loop, at stands just behind the last word, where the checksum begins.
    const auto checksum = fourDigits(bytes, at);
    if (!checksum || *checksum != frameChecksum(frame.address, frame.words)) return std::nullopt;
    return frame;
}

std::optional<RegisterFrame> parseReply(std::string_view bytes) {
    // The length test keeps a single byte from passing as both ends and the length below from
    // going under zero.
    if (bytes.size() < 2 || bytes.front() != kAck || bytes.back() != kReplyEnd) return std::nullopt;
    return parseFrame(bytes.substr(1, bytes.size() - 2));
}

// readRegister repeats its request whenever this gives nullopt, so a damaged reply costs one try.
std::optional<int> oneWordValue(std::string_view reply) {
    if (reply.size() != kOneWordReplyBytes) return std::nullopt;
    const auto frame = parseReply(reply);
    if (!frame || frame->words.size() != 1) return std::nullopt;
    return frame->words.front();
}

// Gives nullopt when the count cannot be read. Otherwise it takes the smallest of the announced
// count, the whole samples held and limit: 250 announced but 240 held gives 240. The checksum is
// not compared.
std::optional<std::vector<std::uint8_t>> traceSamples(std::string_view reply, std::size_t limit) {
    const auto announced = fourDigits(reply, kReplyCountOffset);
    if (!announced) return std::nullopt;
    // The samples end where the checksum, ETX and the closing byte begin.
    const std::size_t dataEnd = reply.size() > kReplyTrailerBytes ? reply.size() - kReplyTrailerBytes : 0;
    const std::size_t held = dataEnd > kReplyDataOffset ? (dataEnd - kReplyDataOffset) / kSampleDigits : 0;
    const std::size_t n = std::min({static_cast<std::size_t>(*announced), held, limit});
    std::vector<std::uint8_t> samples;
    samples.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = digitsAt(reply, kReplyDataOffset + kSampleDigits * i, kSampleDigits);
        // A damaged sample ends the trace here, and those before it are kept, so the result may be
        // shorter than n or empty.
        if (!v || *v > 255) break;
        samples.push_back(static_cast<std::uint8_t>(*v));
    }
    return samples;
}

} // namespace vk::instrument::kt7833
