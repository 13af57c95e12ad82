// Serial decoding of lines made by a Python UART encoder: several speeds, data bits, parity and
// stop settings, both logic polarities, a zero byte, captures longer than the 500-byte result and
// captures cut inside a frame.
#include "analysis/serial_decode/serial_decode.h"
#include "oracle.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace vk::analysis::test {
namespace {

namespace se = serial;

struct SerialCase {
    std::string name;
    int baud, bits, parity, stops;
    bool inverted;
    double dt;
    int count;
};

TEST(SerialOracle, DecodesWhatTheEncoderSent) {
    OracleFolder dir;
    std::vector<SerialCase> cases;
    int k = 0;
    for (int baud : {9600, 19200, 57600})
        for (int bits : {5, 7, 8})
            for (int parity : {1, 2})
                for (int stops : {0, 1})
                    for (bool inverted : {false, true}) {
                        const double dt = baud == 57600 ? 1e-7 : 1e-6 * (1 + k % 2) / 2;
                        cases.push_back(
                            {fmt::format("s{}", k++), baud, bits, parity, stops, inverted, dt, 12});
                    }
    cases.push_back({"long", 115200, 8, 1, 0, false, 5e-8, 600});
    std::string list;
    for (const SerialCase& c : cases)
        list += fmt::format("{} {} {} {} {} {} {:.17g} {} {}\n", c.name, c.baud, c.bits, c.parity, c.stops,
                            c.inverted ? 1 : 0, c.dt, c.count, 100 + c.count + c.bits);
    std::ofstream(dir / "cases.txt") << list;
    ASSERT_EQ(runOracle("uart_oracle.py", dir.path()), 0);

    for (const SerialCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} baud, {} bits, parity {}, stop {}, inverted {}", c.baud, c.bits,
                                 c.parity, c.stops, c.inverted));
        const auto x = readDoubles(dir / (c.name + ".in"));
        auto sent = readBytes(dir / (c.name + ".bytes"));
        const se::SerialSettings s{c.baud, c.bits, c.parity, c.stops};
        const auto got = se::decodeSerial(x, c.dt, s);
        ASSERT_FALSE(got.unsuitable);
        if (sent.size() > se::kMaxBytes) sent.resize(se::kMaxBytes);
        EXPECT_EQ(got.bytes, sent);
        EXPECT_EQ(se::hexText(got.bytes).size(), 3 * got.bytes.size());

        // Cut inside the last frame: the bytes before it, nothing read past the end.
        if (c.count <= 20) {
            const std::size_t keep = x.size() - static_cast<std::size_t>(8 / (c.baud * c.dt));
            const auto cut = se::decodeSerial(std::span(x).first(keep), c.dt, s);
            ASSERT_GE(cut.bytes.size(), sent.size() - 1);
            EXPECT_TRUE(std::equal(cut.bytes.begin(), cut.bytes.end() - 1, sent.begin()));
        }
    }
}

TEST(Serial, TextsAndLimits) {
    // 'A' at 9600 baud, 1 µs per point, 8N1, idle high.
    std::vector<double> x;
    const auto bit = [&](int level) {
        for (int i = 0; i < 104; ++i)
            x.push_back(level ? 200 : 50);
    };
    // Two frames back to back.
    for (int b : {1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1})
        bit(b);
    const se::SerialSettings s{9600, 8, 1, 0};
    const auto a = se::decodeSerial(x, 1e-6, s);
    ASSERT_EQ(a.bytes, (std::vector<std::uint8_t>{0x41, 0x41}));
    EXPECT_EQ(se::byteText(a.bytes), "AA");
    EXPECT_EQ(se::hexText(a.bytes), "41 41 ");
    EXPECT_EQ(se::hexText(std::vector<std::uint8_t>{0xC8, 0x00, 0x41}), "C8 00 41 ");
    EXPECT_EQ(se::byteText(std::vector<std::uint8_t>{0x41, 0x00, 0x42}), "A");
    EXPECT_EQ(se::byteText(std::vector<std::uint8_t>{0xB5}), "µ");
    // 115200 baud at 1 µs: 8.7 samples per bit.
    EXPECT_TRUE(se::decodeSerial(x, 1e-6, {115200, 8, 1, 0}).unsuitable);
    // 100000 baud at 1 µs is 10 samples per bit, though the quotient rounds to 10.000000000000002.
    EXPECT_TRUE(se::decodeSerial(x, 1e-6, {100000, 8, 1, 0}).unsuitable);
    // A swing of 10 plotted units or less.
    EXPECT_TRUE(se::decodeSerial(std::vector<double>{0, 10, 0, 10}, 1e-6, s).unsuitable);
    // With a parity bit the stop bit is looked for one bit later: on the next start bit here.
    EXPECT_EQ(se::decodeSerial(x, 1e-6, {9600, 8, 2, 0}).bytes.size(), 1u);
    // Inverted logic: the same line upside down.
    for (double& v : x)
        v = 250 - v;
    EXPECT_EQ(se::decodeSerial(x, 1e-6, s).bytes, (std::vector<std::uint8_t>{0x41, 0x41}));
}

TEST(Serial, PeriodByZeroCrossings) {
    std::vector<double> sine(1000);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin(2 * std::numbers::pi * static_cast<double>(i) / 100);
    int period = 0;
    EXPECT_EQ(se::RecherchePeriode(sine, 0.5, period), 0);
    EXPECT_EQ(period, 100);
    EXPECT_EQ(se::RecherchePeriode(std::span(sine).first(150), 0.5, period), -1); // ends first
    EXPECT_EQ(se::RecherchePeriode(sine, 2.5, period), -1);                       // swing too small
    EXPECT_EQ(se::RecherchePeriode(std::vector<double>(50, 1.0), 0.1, period), -1);
}

} // namespace
} // namespace vk::analysis::test
