/*
 * Reads bytes from a sampled serial line, renders them as text or hex, and measures a signal's
 * period. decodeSerial derives a threshold and the samples per bit, then repeats three steps: skip
 * the idle level, sample the bit middles, test the stop level. RecherchePeriode stands apart and
 * works on zero crossings.
 */
#include "analysis/serial_decode/serial_decode.h"

#include "analysis/common/counts.h"
#include "platform/text/encoding.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace vk::analysis::serial {

namespace {

// An index p + trunc(offset), or n when that lies beyond the samples.
std::size_t ahead(std::size_t p, double offset, std::size_t n) {
    const double target = std::trunc(static_cast<double>(p) + offset);
    return target < static_cast<double>(n) ? static_cast<std::size_t>(target) : n;
}

} // namespace

SerialDecode decodeSerial(std::span<const double> x, double secondsPerPoint, const SerialSettings& settings) {
    SerialDecode out;
    const std::size_t n = x.size();
    if (n == 0 || settings.baudRate <= 0 || !(secondsPerPoint > 0)) {
        out.unsuitable = true;
        return out;
    }
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    const double threshold = (*hi + *lo) / 2;
    const double spb = nearWhole((1.0 / settings.baudRate) / secondsPerPoint);
    if (!(spb > kMinSamplesPerBit) || !(*hi - *lo > kMinSwing)) {
        out.unsuitable = true;
        return out;
    }
    // The first sample is taken as the idle level, so the record must start between bytes; a low
    // start inverts the later tests.
    const bool normal = x[0] > threshold;
    const auto idle = [&](double v) { return normal ? v > threshold : v < threshold; };
    const auto one = [&](double v) { return normal ? v > threshold : v < threshold; };
    const auto stopOk = [&](double v) { return normal ? v > threshold : !(v > threshold); };
    const int dataBits = std::max(settings.dataBits, 0);
    // Counted from the middle of the first data bit: 8 data bits without parity and with stopBits
    // 0 give 8, which lands on the bit after the data.
    const int frameBits =
        dataBits + (settings.parity == kParityBit ? 1 : 0) + (settings.stopBits != 0 ? 1 : 0);

    std::size_t p = 0;
    while (out.bytes.size() < kMaxBytes) {
        while (p < n && idle(x[p]))
            ++p;
        if (p >= n) break;
        p = ahead(p, 1.5 * spb, n); // the middle of the first data bit
        unsigned byte = 0;
        bool complete = p < n;
        for (int j = 0; complete && j < dataBits; ++j) {
            // Each offset counts from p, so truncation does not add up across the bits. With 10
            // samples per bit and a start edge at 100, eight data bits are read at 115, 125 and so
            // on up to 185.
            const std::size_t at = ahead(p, j * spb, n);
            if (at >= n) {
                complete = false;
                break;
            }
            // Least significant bit first; bits past the eighth must lie in the record but are not
            // stored.
            if (j < 8 && one(x[at])) byte |= 1u << j;
        }
        if (!complete) break;
        out.bytes.push_back(static_cast<std::uint8_t>(byte));
        p = ahead(p, frameBits * spb, n); // the middle of the (last) stop bit
        // A wrong stop level ends the decoding, but the byte before it stays in the result.
        if (p >= n || !stopOk(x[p])) break;
    }
    return out;
}

std::string byteText(std::span<const std::uint8_t> bytes) {
    std::string raw;
    for (const std::uint8_t b : bytes) {
        if (b == 0) break;
        raw.push_back(static_cast<char>(b));
    }
    return text::cp1252ToUtf8(raw);
}

std::string hexText(std::span<const std::uint8_t> bytes) {
    std::string s;
    s.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes)
        s += fmt::format("{:02X} ", b);
    return s;
}

// Puts in period the number of samples between two rising zero crossings and returns 0; on -1
// period is left unchanged. With hysteresis 1, the samples -1 -1 1 1 -1 -1 1 1 start at index 2,
// cross again at 6 and give 4.
int RecherchePeriode(std::span<const double> samples, double hysteresis, int& period) {
    const std::size_t n = samples.size();
    if (n < 2) return -1;
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    if (!(*lo < 0) || !(*hi > 0) || !(*hi - *lo > hysteresis)) return -1;
    const double h = hysteresis / 2;
    const std::size_t last = n - 1;
    std::size_t i = 0;
    // Steps forward while the next sample meets the test; false when the last sample is reached.
    const auto stepWhile = [&](auto test) {
        do {
            if (++i >= last) return false;
        } while (test(samples[i]));
        return true;
    };
    if (samples[0] > -h) {
        // Past the samples above -h, and one beyond the first that is not.
        while (i < last && samples[i] > -h)
            ++i;
        if (++i >= last) return -1;
    }
    const auto negative = [](double v) { return v < 0; };
    const auto positive = [](double v) { return v > 0; };
    if (samples[i] < 0 && !stepWhile(negative)) return -1;
    const std::size_t start = i;
    if (!stepWhile(positive) || !stepWhile(negative)) return -1;
    period = static_cast<int>(i - start);
    return 0;
}

} // namespace vk::analysis::serial
