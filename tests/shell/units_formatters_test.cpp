// One byte-exact table per engineering-unit formatter: every band, the 10/100 steps inside a band,
// the strict boundaries, signs, and values that a file or an instrument can make huge or tiny.
// The number columns were checked against Python's "%7.Nf" (same rounding as the C library).
#include "shell/units/formatters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace vk::units;

namespace {

struct Row {
    double value;
    std::string expected;
};

// "µ" and "²" as UTF-8.
const std::string mu = "\xC2\xB5";
const std::string sq = "\xC2\xB2";

} // namespace

TEST(UnitsFormatHertz, Bands) {
    const std::vector<Row> rows = {
        {0.0005, "X =   500.0 mHz"}, // below 1 Hz: millihertz
        {0.0, "X =     0.0 mHz"},
        {0.0009999, "X =   999.9 mHz"},
        {0.001, "X =  1.0000 Hz"},
        {0.0099, "X =  9.9000 Hz"},
        {0.01, "X =  10.000 Hz"},
        {0.5, "X =  500.00 Hz"},
        {0.9999, "X =  999.90 Hz"},
        {1.0, "X =  1.0000 kHz"},
        {9.99, "X =  9.9900 kHz"},
        {99.99, "X =  99.990 kHz"},
        {100.0, "X =  100.00 kHz"},
        {999.999, "X = 1000.00 kHz"}, // band chosen before the printing rounds
        {1000.0, "X =  1.0000 MHz"},
        {12345.0, "X =  12.345 MHz"},
        {999999.0, "X = 1000.00 MHz"},
        {1000000.0, "X =  1.0000 GHz"},
        {2.5e8, "X =  250.00 GHz"},
        {-3.0, "X = -3000000.0 mHz"}, // signed tests: a negative value reads in millihertz
        {1e30, "X = 999999999999999983222784.00 GHz"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FormatHertz("X = ", r.value), r.expected) << r.value;
    EXPECT_EQ(FormatHertz("1/dX = ", 0.5), "1/dX =  500.00 Hz");
}

TEST(UnitsFormatVolt, Bands) {
    const std::vector<Row> rows = {
        {0.0, "Y =   0.0000 " + mu + "V"}, // zero falls in the micro band
        {0.0000012, "Y =   1.2000 " + mu + "V"},
        {0.00005, "Y =   50.000 " + mu + "V"},
        {-0.0005, "Y =  -500.00 " + mu + "V"}, // the sign does not change the band
        {0.0009999, "Y =   999.90 " + mu + "V"},
        {0.001, "Y =   1.0000 mV"},
        {0.0123, "Y =   12.300 mV"},
        {-0.5, "Y =  -500.00 mV"},
        {0.999, "Y =   999.00 mV"},
        {1.0, "Y =   1.0000 V"},
        {-9.5, "Y =  -9.5000 V"},
        {9.99995, "Y =  10.0000 V"},
        {-12.5, "Y =  -12.500 V"},
        {999.5, "Y =   999.50 V"},
        {1000.0, "Y =   1.0000 kV"},
        {12345.0, "Y =  12.3450 kV"}, // four decimals in the kilo band
        {-1e6, "Y =  -1000.0000 kV"},
        {1e-30, "Y =   0.0000 " + mu + "V"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FormatVolt("Y =  ", r.value, "V"), r.expected) << r.value;
    // The unit is the trace's own.
    EXPECT_EQ(FormatVolt("X =  ", 0.002, "Pa"), "X =   2.0000 mPa");
    EXPECT_EQ(FormatVolt("dY =  ", 2500.0, ""), "dY =   2.5000 k");
}

TEST(UnitsFormatSeconde, Bands) {
    const std::vector<Row> rows = {
        {0.0, "X =  0.0000 s"}, // an exact zero reads in seconds, not picoseconds
        {5e-13, "X =    0.50 ps"},
        {1e-10, "X =  100.00 ps"},
        {1e-30, "X =    0.00 ps"},
        {1e-9, "X =  1.0000 ns"},
        {2.5e-9, "X =  2.5000 ns"},
        {2.5e-8, "X =  25.000 ns"},
        {5e-7, "X =  500.00 ns"},
        {0.000001, "X =  1.0000 " + mu + "s"},
        {5e-5, "X =  50.000 " + mu + "s"},
        {5e-4, "X =  500.00 " + mu + "s"},
        {0.001, "X =  1.0000 ms"},
        {0.0125, "X =  12.500 ms"},
        {0.25, "X =  250.00 ms"},
        {1.0, "X =  1.0000 s"},
        {10.0, "X =  10.000 s"},
        {100.0, "X =  100.00 s"},
        {3725.0, "X = 3725.00 s"},
        {-1.0, "X = -1000000000000.00 ps"}, // signed tests: callers pass 0 or more
    };
    for (const auto& r : rows)
        EXPECT_EQ(FormatSeconde("X = ", r.value), r.expected) << r.value;
}

TEST(UnitsFormatdB, Bands) {
    const std::vector<Row> rows = {
        {0.5, "Y =   0.5000 dB"},    {-0.25, "Y =  -0.2500 dB"},  {1.0, "Y =    1.000 dB"},
        {-3.01, "Y =   -3.010 dB"},  {-45.6, "Y =   -45.60 dB"},  {99.99, "Y =    99.99 dB"},
        {-120.0, "Y =   -120.0 dB"}, {999.95, "Y =   1000.0 dB"}, {1234.4, "Y =     1234 dB"},
        {-1e6, "Y =  -1000000 dB"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FormatdB("Y =  ", r.value), r.expected) << r.value;
}

TEST(UnitsFormatAmpere, Bands) {
    const std::vector<Row> rows = {
        {0.0000012, "Y =   0.0012 mA"}, // no micro band
        {0.0, "Y =   0.0000 mA"},       {0.005, "Y =   5.0000 mA"}, {0.05, "Y =   50.000 mA"},
        {-0.25, "Y =  -250.00 mA"},     {1.0, "Y =   1.0000 A"},    {-25.0, "Y =  -25.000 A"},
        {999.0, "Y =   999.00 A"},      {1000.0, "Y =     1000 A"}, {-2500.6, "Y =    -2501 A"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FormatAmpere("Y =  ", r.value), r.expected) << r.value;
}

TEST(UnitsFormatVoltFamilies, FixedUnits) {
    const std::vector<Row> volt2 = {
        {0.000002, "Y =   2.0000 " + mu + "V" + sq},
        {0.0005, "Y =   500.00 " + mu + "V" + sq},
        {0.05, "Y =   50.000 mV" + sq},
        {2.0, "Y =   2.0000 V" + sq},
        {-250.0, "Y =  -250.00 V" + sq},
        {2000.0, "Y =   2.0000 kV" + sq},
    };
    for (const auto& r : volt2)
        EXPECT_EQ(FormatVolt2("Y =  ", r.value), r.expected) << r.value;

    const std::vector<Row> voltps = {
        {0.000002, "Y =    2.000 " + mu + "V/s"},
        {0.00005, "Y =    50.00 " + mu + "V/s"},
        {0.05, "Y =    50.00 mV/s"},
        {-0.5, "Y =   -500.0 mV/s"},
        {5.0, "Y =    5.000 V/s"},
        {500.0, "Y =    500.0 V/s"},
        {1500.0, "Y =      1.5 kV/s"},
    };
    for (const auto& r : voltps)
        EXPECT_EQ(FormatVoltps("Y =  ", r.value), r.expected) << r.value;

    const std::vector<Row> volts = {
        {0.00025, "Y =    250.0 " + mu + "Vs"},
        {0.0025, "Y =    2.500 mVs"},
        {25.0, "Y =    25.00 Vs"},
        {12345.0, "Y =     12.3 kVs"},
    };
    for (const auto& r : volts)
        EXPECT_EQ(FormatVolts("Y =  ", r.value), r.expected) << r.value;
}

TEST(UnitsFormatters, TextsAreCutToTheBuffer) {
    // A gain of 1e30 from a file: the text is cut to 39 characters, never longer.
    const std::string huge = FormatVolt("Y =  ", 1e30, "V");
    EXPECT_EQ(huge, "Y =  1000000000000000013287555072.0000 ");
    EXPECT_EQ(huge.size(), 39u);
    EXPECT_EQ(FormatSeconde("X = ", 1e300).size(), 39u);
    EXPECT_EQ(FormatdB("Y =  ", -1e300).size(), 39u);
    EXPECT_EQ(FormatAmpere("Y =  ", 1e300).size(), 39u);
    EXPECT_EQ(FormatHertz("X = ", 1e300).size(), 39u);

    // The cut counts characters and never splits the micro sign.
    EXPECT_EQ(FormatVolt("Y =  ", 0.0000012, "V", 16), "Y =   1.2000 " + mu + "V");
    EXPECT_EQ(FormatVolt("Y =  ", 0.0000012, "V", 15), "Y =   1.2000 " + mu);
    EXPECT_EQ(FormatVolt("Y =  ", 0.0000012, "V", 14), "Y =   1.2000 ");
    EXPECT_EQ(FormatVolt("Y =  ", 1.0, "V", 1), "");
    EXPECT_EQ(FormatVolt("Y =  ", 1.0, "V", 0), "");
}

TEST(UnitsFormatters, NonFiniteValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatVolt("Y =  ", nan, "V"), "Y =      nan kV");
    EXPECT_EQ(FormatVolt("Y =  ", -inf, "V"), "Y =     -inf kV");
    EXPECT_EQ(FormatSeconde("X = ", inf), "X =     inf s");
    EXPECT_EQ(FormatHertz("X = ", nan), "X =     nan GHz");
    EXPECT_EQ(FormatdB("Y =  ", inf), "Y =      inf dB");
}
