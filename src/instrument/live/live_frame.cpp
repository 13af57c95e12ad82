/*
 * Decodes the bytes of one live acquisition cycle, received over UDP, HTTP or VISA, into a
 * LiveFrame of screen codes or map cells. Text headers are cut by commaFields, whose end position
 * tells where the binary samples start, and their values are read by number. Samples from all
 * three links then pass through channelCodes, which converts them and fills gaps. An HTTP frame is
 * sized by scanHttpLengths while it still arrives and decoded by parseHttpFrame once complete; a
 * VISA body is split by planCombined and decoded by decodeCombined with that same plan. No state
 * is kept between calls.
 */
#include "instrument/live/live_frame.h"

#include "instrument/model_band.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <string_view>

namespace vk::instrument::live {

namespace {

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Line ends and NULs are stripped at the back only: the last field of a position reply runs to the
// end of the datagram and may carry them.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// The whole trimmed field must be a number: " +12\r\n" gives 12, while "12a", an empty field or an
// overflowing value gives nullopt. The plus sign is removed by hand because from_chars does not
// accept one; in base 16 a "0x" prefix is refused too.
std::optional<long> number(std::string_view field, int base = 10) {
    field = trimmed(field);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    long value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, base);
    if (ec != std::errc() || end != field.data() + field.size() || field.empty()) return std::nullopt;
    return value;
}

// Comma-terminated fields from `from`: each field ends at a comma inside text. Returns the
// fields and sets end past the last comma; nullopt when fewer than count commas follow.
std::optional<std::vector<std::string_view>> commaFields(std::string_view text, std::size_t from,
                                                         std::size_t count, std::size_t& end) {
    std::vector<std::string_view> fields;
    fields.reserve(count);
    std::size_t pos = from;
    for (std::size_t i = 0; i < count; ++i) {
        if (pos > text.size()) return std::nullopt;
        const auto comma = text.find(',', pos);
        if (comma == std::string_view::npos) return std::nullopt;
        // The fields are views into the caller's buffer and are valid only as long as its bytes
        // stay in place.
        fields.push_back(text.substr(pos, comma - pos));
        pos = comma + 1;
    }
    // Written only on success. As `from` is passed by value, a caller may give the same variable
    // for both, as parseUdpTraces does to step from header to header.
    end = pos;
    return fields;
}

bool colourOk(long c) {
    return c >= 0 && c <= 7;
}

// One-based field numbers in an HTTP header of `total` fields: p is non-zero for a map, n the
// channel count, m the hexadecimal mask, s the samples per channel. c1 and y1 are the first of a
// run of colours and positions; c1 = 0 means that the layout has no colours.
struct LayoutFields {
    int total, p, n, m, s, c1, y1, yCount;
};

LayoutFields fieldsOf(HttpLayout layout) {
    switch (layout) {
    case HttpLayout::A:
        return {15, 2, 5, 6, 7, 0, 8, 2};
    case HttpLayout::B:
        return {20, 2, 5, 6, 7, 8, 12, 4};
    case HttpLayout::C:
        return {19, 1, 4, 5, 6, 7, 11, 4};
    case HttpLayout::D:
        return {18, 1, 3, 4, 5, 6, 10, 4};
    case HttpLayout::E:
        break;
    }
    return {17, 1, 4, 5, 6, 7, 11, 4};
}

// The codes of one channel's samples: bytes for model 805, words otherwise.
std::vector<std::int32_t> channelCodes(std::span<const std::uint8_t> bytes, bool model805,
                                       bool littleEndian) {
    auto codes = model805 ? byteCodes805(bytes) : wordCodes(bytes, littleEndian);
    fillMissing(codes);
    return codes;
}

} // namespace

// ---- sample words

std::int32_t wordCode(std::span<const std::uint8_t, 4> w, bool littleEndian) {
    // Built by shifts, so the result does not depend on the host's byte order. Big-endian 00 08 80
    // 00 gives 0x88000, one division above the centre.
    const std::uint32_t word = littleEndian ? std::uint32_t(w[0]) | std::uint32_t(w[1]) << 8 |
                                                  std::uint32_t(w[2]) << 16 | std::uint32_t(w[3]) << 24
                                            : std::uint32_t(w[3]) | std::uint32_t(w[2]) << 8 |
                                                  std::uint32_t(w[1]) << 16 | std::uint32_t(w[0]) << 24;
    return std::int32_t(word & 0xFFFFF);
}

std::vector<std::int32_t> wordCodes(std::span<const std::uint8_t> bytes, bool littleEndian,
                                    std::size_t maxPoints) {
    const std::size_t count = std::min(bytes.size() / 4, maxPoints);
    std::vector<std::int32_t> codes(count);
    for (std::size_t i = 0; i < count; ++i)
        codes[i] = wordCode(bytes.subspan(4 * i).first<4>(), littleEndian);
    return codes;
}

std::vector<std::int32_t> byteCodes805(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> codes;
    codes.reserve(bytes.size() / 5 + 1);
    // 2500 bytes give 500 codes. Byte 0 gives 0xA0000, 128 the centre 0x80000 and 255 gives
    // 0x60400; no byte gives 0, so fillMissing leaves these codes unchanged.
    for (std::size_t i = 0; i < bytes.size(); i += 5)
        codes.push_back(kCodeTop - std::int32_t(bytes[i]) * 1024);
    return codes;
}

void fillMissing(std::span<std::int32_t> codes) {
    if (codes.empty()) return;
    // The first code is settled before the forward pass, which copies from the left: {0, 0, 5, 0,
    // 7} becomes {5, 5, 5, 5, 7}. A row of zeros only stays as it is.
    if (codes[0] == 0) {
        const auto first = std::find_if(codes.begin(), codes.end(), [](std::int32_t c) { return c != 0; });
        if (first != codes.end()) codes[0] = *first;
    }
    for (std::size_t i = 1; i < codes.size(); ++i)
        if (codes[i] == 0) codes[i] = codes[i - 1];
}

// ---- UDP

std::optional<std::array<int, kChannels>> parsePositionReply(std::span<const std::uint8_t> reply,
                                                             bool pavona) {
    const auto text = asText(reply);
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    // Unlike commaFields, this keeps a last field that has no comma after it.
    while (pos <= text.size()) {
        const auto comma = text.find(',', pos);
        const auto end = comma == std::string_view::npos ? text.size() : comma;
        fields.push_back(text.substr(pos, end - pos));
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    const std::array<int, kChannels> index =
        pavona ? std::array<int, 4>{10, 13, 16, 19} : std::array<int, 4>{4, 6, 8, 10};
    std::array<int, kChannels> positions{};
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = std::size_t(index[std::size_t(c)]) - 1;
        if (i >= fields.size()) return std::nullopt;
        const auto v = number(fields[i]);
        // The bounds keep the subtraction, the product with 22 and the conversion to int in range.
        if (!v || *v < -100000 || *v > 100000) return std::nullopt;
        const long p = 500 - *v;
        // Outside the Pavona line, 1000 reply units are scaled to 176: a value of 0 gives 500 × 22
        // / 125 = 88, and −500 gives 176. The division truncates toward zero.
        positions[std::size_t(c)] = pavona ? int(p) : int(p * 22 / 125);
    }
    return positions;
}

std::optional<LiveFrame> parseUdpTraces(std::span<const std::uint8_t> datagram, bool pavona,
                                        bool littleEndian, std::size_t points) {
    if (points == 0 || points > kMaxPoints) return std::nullopt;
    const auto text = asText(datagram);
    std::size_t pos = 0;
    const auto head = commaFields(text, 0, pavona ? 5 : 3, pos);
    if (!head) return std::nullopt;
    const auto mask = number((*head)[2]);
    if (!mask || *mask < 0 || *mask > 15) return std::nullopt;
    LiveFrame frame;
    frame.mask = int(*mask);
    for (int c = 0; c < kChannels; ++c) {
        // Channels absent from the mask take no bytes: mask 5 means that channel 3's header
        // directly follows channel 1's samples.
        if (!(*mask & (1 << c))) continue;
        const auto fields = commaFields(text, pos, pavona ? 6 : 10, pos);
        if (!fields) return std::nullopt;
        const auto colour = number((*fields)[1]);
        if (!colour || !colourOk(*colour)) return std::nullopt;
        // pos never passes the datagram's end, so the subtraction cannot wrap.
        if (datagram.size() - pos < points * 4) return std::nullopt;
        frame.colourIndex[std::size_t(c)] = int(*colour);
        frame.codes[std::size_t(c)] = channelCodes(datagram.subspan(pos, points * 4), false, littleEndian);
        frame.carried[std::size_t(c)] = true;
        // Samples are skipped by length, not searched, since a sample byte may equal a comma.
        pos += points * 4;
    }
    return frame;
}

std::optional<std::vector<std::uint8_t>> parseAccumulation(std::span<const std::uint8_t> datagram) {
    if (datagram.size() != kAccumulationDatagram) return std::nullopt;
    const auto cells = datagram.subspan(kAccumulationDatagram - kAccumulationBytes);
    return std::vector<std::uint8_t>(cells.begin(), cells.end());
}

// ---- HTTP

HttpLayout httpLayoutFor(std::int32_t modelNumber, bool middleGeneration) {
    const int band = ModelBand::of(modelNumber);
    // Bands 1 and 2 are decided first, so middleGeneration matters only for the other bands.
    if (band == 1) return HttpLayout::A;
    if (band == 2) return HttpLayout::B;
    if (middleGeneration) return HttpLayout::C;
    return band >= 7 ? HttpLayout::D : HttpLayout::E;
}

std::optional<HttpLengths> scanHttpLengths(std::span<const std::uint8_t> received, HttpLayout layout,
                                           bool model805) {
    const auto f = fieldsOf(layout);
    std::size_t end = 0;
    const auto fields = commaFields(asText(received), 0, std::size_t(f.total), end);
    // A header still arriving and one with too few commas look the same here; the HTTP cycle reads
    // on and scans again until its header limit.
    if (!fields) return std::nullopt;
    const auto p = number((*fields)[std::size_t(f.p - 1)]);
    const auto n = number((*fields)[std::size_t(f.n - 1)]);
    const auto s = number((*fields)[std::size_t(f.s - 1)]);
    if (!p || !n || !s) return std::nullopt;
    // Checked before the product below, so negative or huge counts never reach it.
    if (*n < 0 || *n > kChannels || *s < 0 || std::size_t(*s) > kMaxPoints) return std::nullopt;
    HttpLengths lengths;
    lengths.headerBytes = end;
    lengths.map = *p != 0;
    lengths.channels = int(*n);
    lengths.samples = int(*s);
    // With 2 channels of 2500 four-byte samples the payload is 20000 bytes. A map has a fixed
    // size, whatever the counts say.
    lengths.expected =
        end + (lengths.map ? kMapBytes : std::size_t(*n) * std::size_t(*s) * (model805 ? 1 : 4));
    // The HTTP cycle reads up to this length into its fixed buffer, so a longer frame must be
    // refused here.
    if (lengths.expected > kFrameBufferBytes) return std::nullopt;
    return lengths;
}

std::optional<LiveFrame> parseHttpFrame(std::span<const std::uint8_t> received, HttpLayout layout,
                                        bool model805, bool littleEndian) {
    const auto lengths = scanHttpLengths(received, layout, model805);
    if (!lengths || received.size() < lengths->expected) return std::nullopt;
    const auto f = fieldsOf(layout);
    std::size_t end = 0;
    // The dereference relies on scanHttpLengths having just found these fields in the same bytes.
    const auto fields = *commaFields(asText(received), 0, std::size_t(f.total), end);
    const auto mask = number(fields[std::size_t(f.m - 1)], 16);
    if (!mask || *mask < 0 || *mask > 15) return std::nullopt;
    if (model805 && (*mask & ~3L)) return std::nullopt;
    LiveFrame frame;
    frame.mask = int(*mask);
    // Layout A reports two positions; those of channels 3 and 4 then stay absent.
    for (int k = 0; k < f.yCount; ++k) {
        const auto y = number(fields[std::size_t(f.y1 - 1 + k)]);
        if (!y || *y < -1000000 || *y > 1000000) return std::nullopt;
        frame.position[std::size_t(k)] = int(*y);
    }
    if (f.c1) {
        for (int c = 0; c < kChannels; ++c) {
            const auto colour = number(fields[std::size_t(f.c1 - 1 + c)]);
            if (!colour || !colourOk(*colour)) return std::nullopt;
            frame.colourIndex[std::size_t(c)] = int(*colour);
        }
    }
    const auto payload = received.subspan(lengths->headerBytes);
    if (lengths->map) {
        frame.map = true;
        frame.mapCells.assign(payload.begin(), payload.begin() + kMapBytes);
        return frame;
    }
    // The expected length was computed from the channel count but the loop below follows the mask;
    // only if both agree do its slices stay within the bytes received.
    if (std::popcount(unsigned(*mask)) != lengths->channels) return std::nullopt;
    const std::size_t perChannel = std::size_t(lengths->samples) * (model805 ? 1 : 4);
    std::size_t pos = 0;
    for (int c = 0; c < kChannels; ++c) {
        if (!(*mask & (1 << c))) continue;
        frame.codes[std::size_t(c)] = channelCodes(payload.subspan(pos, perChannel), model805, littleEndian);
        frame.carried[std::size_t(c)] = true;
        pos += perChannel;
    }
    return frame;
}

// ---- VISA

std::size_t CombinedPlan::used() const {
    std::size_t total = headerBytes + (map ? kMapBytes : 0);
    for (auto b : bytes)
        total += b;
    return total;
}

CombinedPlan planCombined(std::size_t bodyLength, bool model805,
                          const std::array<bool, kChannels>& channelsOn) {
    CombinedPlan plan;
    // The remainder is the header: a body of 44040 bytes has 40 header bytes, then the map.
    if (bodyLength > kMapBytes) {
        plan.headerBytes = bodyLength % kMapBytes;
        plan.map = true;
        return plan;
    }
    // Too short for even one channel's samples, so all of it counts as header.
    if (bodyLength < 2000) {
        plan.headerBytes = bodyLength;
        return plan;
    }
    // Either chunk holds 500 points: 2500 bytes with one used in five, or 2000 bytes in four-byte
    // words.
    const std::size_t chunk = model805 ? 2500 : 2000;
    plan.headerBytes = bodyLength % chunk;
    std::size_t used = plan.headerBytes;
    for (int c = 0; c < (model805 ? 2 : kChannels); ++c) {
        // Chunks go to the switched-on channels in order until the body is used up. With 4020
        // bytes and channels 1, 3 and 4 on, 20 are header, channels 1 and 3 get 2000 each and
        // channel 4 none.
        if (!channelsOn[std::size_t(c)] || used + chunk > bodyLength) continue;
        plan.bytes[std::size_t(c)] = chunk;
        used += chunk;
    }
    return plan;
}

LiveFrame decodeCombined(std::span<const std::uint8_t> body, const CombinedPlan& plan, bool model805,
                         bool littleEndian) {
    LiveFrame frame;
    // A body shorter than its plan gives a frame with no map and no channel carried, so callers
    // must look at those flags.
    if (body.size() < plan.used()) return frame;
    std::size_t pos = plan.headerBytes;
    if (plan.map) {
        frame.map = true;
        frame.mapCells.assign(body.begin() + std::ptrdiff_t(pos),
                              body.begin() + std::ptrdiff_t(pos + kMapBytes));
        return frame;
    }
    for (int c = 0; c < kChannels; ++c) {
        const auto n = plan.bytes[std::size_t(c)];
        if (!n) continue;
        frame.codes[std::size_t(c)] = channelCodes(body.subspan(pos, n), model805, littleEndian);
        frame.carried[std::size_t(c)] = true;
        pos += n;
    }
    return frame;
}

std::optional<std::size_t> blockLength(std::span<const std::uint8_t> header) {
    if (header.size() < 2 || header[0] != '#') return std::nullopt;
    const int n = header[1] - '0';
    // The span must be exactly the header: "#44020" gives 4020. A non-digit after '#' falls
    // outside 1..5 and is refused here, and five digits at most cannot overflow the length.
    if (n < 1 || n > 5 || header.size() != std::size_t(2 + n)) return std::nullopt;
    std::size_t length = 0;
    for (int i = 0; i < n; ++i) {
        const int d = header[std::size_t(2 + i)] - '0';
        if (d < 0 || d > 9) return std::nullopt;
        length = length * 10 + std::size_t(d);
    }
    return length;
}

} // namespace vk::instrument::live
