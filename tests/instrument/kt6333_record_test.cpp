// The KT6333 trace record to and from volts.
#include "instrument/driver_status.h"
#include "instrument/kt6333/kt6333_record.h"
#include "instrument_fixture.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace vk::instrument;

TEST(KT6333Record, VoltsRoundTripWithinOneCode) {
    std::vector<double> volts;
    for (int i = 0; i < 300; ++i)
        volts.push_back(0.3 * std::sin(i / 20.0));
    for (const int voltsIndex : {0, 6, 12, 17}) {
        SCOPED_TRACE(voltsIndex);
        constexpr std::array<double, 18> kPerDivision{0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,
                                                      2,     5,     10,   20,   50,   100, 200, 500, 1000};
        const double perDivision = kPerDivision[static_cast<std::size_t>(voltsIndex)];
        std::vector<double> scaled;
        for (const double v : volts)
            scaled.push_back(v * perDivision);
        std::vector<std::uint8_t> record;
        ASSERT_EQ(dvKT6333_encodeArray(record, scaled, voltsIndex, 0.5 * perDivision, 7), 0);
        // 1054 bytes precede the samples, which then take one byte apiece.
        ASSERT_EQ(record.size(), 1054u + 300u);
        EXPECT_EQ(std::string(record.begin(), record.begin() + 10), "KT6333_TRC");
        KT6333Volts out;
        ASSERT_EQ(dvKT6333_makeDataReadable(record, false, out), 0);
        // One code is about 0.0313 divisions, or 62.6 microvolts at 2 mV per division.
        EXPECT_EQ(out.validCount, 300);
        // One code is 399/255 fiftieths of a division.
        const double code = perDivision / 50 * 399 / 255;
        for (std::size_t i = 0; i < scaled.size(); ++i)
            ASSERT_NEAR(out.volts[i], scaled[i], code / 2 + 1e-12 * perDivision) << i;
    }
}

TEST(KT6333Record, InvalidSamplesMarkedOrFilled) {
    std::vector<std::uint8_t> record;
    ASSERT_EQ(dvKT6333_encodeArray(record, std::vector<double>(6, 0.0), 8, 0.0, 3), 0);
    // Pattern of length 3: samples 0 and 3 invalid, then 4 and 5 with their own values.
    record[53] = 3;
    record[54] = record[55] = 0xFF;
    // Gives the samples the bytes 100, 110 and so on to 150, so a value taken from the wrong
    // neighbour is noticed.
    for (std::size_t i = 0; i < 6; ++i)
        record[1054 + i] = static_cast<std::uint8_t>(100 + 10 * i);
    KT6333Volts raw, filled;
    ASSERT_EQ(dvKT6333_makeDataReadable(record, false, raw), 0);
    EXPECT_EQ(raw.validCount, 4);
    EXPECT_EQ(raw.volts[0], kKT6333InvalidSample);
    EXPECT_EQ(raw.volts[3], kKT6333InvalidSample);
    ASSERT_EQ(dvKT6333_makeDataReadable(record, true, filled), 0);
    // Sample 0 has no left neighbour and takes the value to its right. Sample 3 lies between two
    // valid ones and gets their mean.
    EXPECT_DOUBLE_EQ(filled.volts[0], raw.volts[1]);
    EXPECT_DOUBLE_EQ(filled.volts[3], (raw.volts[2] + raw.volts[4]) / 2);
    EXPECT_DOUBLE_EQ(filled.volts[5], raw.volts[5]);

    // Refused: no signature, pattern length 0, samples cut short.
    KT6333Volts out;
    std::vector<std::uint8_t> bad(record);
    bad[0] = 'X';
    EXPECT_EQ(dvKT6333_makeDataReadable(bad, false, out), driver_status::kWrongFileKind);
    bad = record;
    bad[52] = bad[53] = 0;
    EXPECT_EQ(dvKT6333_makeDataReadable(bad, false, out), driver_status::kWrongFileKind);
    bad = record;
    // The header and three of the six samples remain.
    bad.resize(1057);
    EXPECT_EQ(dvKT6333_makeDataReadable(bad, false, out), driver_status::kWrongFileKind);
    // Range indices run from 0 to 17, so 18 is the first one refused.
    EXPECT_EQ(dvKT6333_encodeArray(bad, {}, 18, 0, 0), driver_status::kBadThirdArgument);
}
