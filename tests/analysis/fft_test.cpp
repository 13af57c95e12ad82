// FFT sizes, stretching, scaling and the result's descriptor.
#include "analysis/fft/amplitude_fft.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vk::analysis::fft {
namespace {

// Checks the transform on small inputs whose results can be worked out by hand. The first test
// follows a record from fftLength, which picks the size and the stretch interval, into fftInput,
// which applies them; the others go through computeSpectrum and look at amplitudes, frequency
// step, descriptor and refusals.
TEST(Fft, SizeTableStretchesCutsOrRefuses) {
    EXPECT_EQ(fftLength(1000)->size, 1024);
    // One value inserted per 50 samples gives 20 over 1004 points, which makes 1024.
    EXPECT_EQ(fftLength(1004)->stretchEvery, 50);
    EXPECT_EQ(fftLength(100000)->size, 65536);
    EXPECT_EQ(fftLength(2500)->stretchEvery, 0);
    EXPECT_FALSE(fftLength(3000));
    EXPECT_FALSE(fftLength(0));

    // 1000 points: a mean inserted before samples 41, 82, ..., 984 (24 of them).
    std::vector<double> x(1000);
    // On a ramp each sample equals its index, so a half value marks an inserted mean and the last
    // sample shows the total shift: 999 + 24 = 1023.
    for (int i = 0; i < 1000; ++i)
        x[static_cast<std::size_t>(i)] = i;
    const auto s = fftInput(x, *fftLength(1000));
    ASSERT_EQ(s.size(), 1024u);
    EXPECT_EQ(s[40], 40);
    EXPECT_EQ(s[41], 40.5);
    EXPECT_EQ(s[42], 41);
    EXPECT_EQ(s[1023], 999);
}

TEST(Fft, AmplitudesAndFrequencyStep) {
    // A sine of amplitude 3 on bin 64 and a level of 0.5, 4096 points of 1 µs.
    const int n = 4096;
    std::vector<double> x(n);
    // Exactly 64 periods fit the record, so without a window nothing leaks into neighbouring bins
    // and both amplitudes can be read directly.
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = 0.5 + 3 * std::sin(2 * std::numbers::pi * 64 * i / n);
    files::TraceDescriptor d;
    d.pointCount = n;
    d.secondsPerPoint = 1e-6;
    d.secondsPerDivision = 1e-4;
    d.gain = 0.02;
    d.kindFlag = files::kind_flag::Uncalibrated;
    d.unit = "V";
    const auto lin = computeSpectrum(d, x, {window::None, false, false});
    ASSERT_TRUE(lin);
    EXPECT_NEAR(lin->magnitude[64], 3.0, 1e-9);
    EXPECT_NEAR(lin->magnitude[0], 0.5, 1e-9);
    EXPECT_NEAR(lin->frequencyStep, 1.0 / (1e-6 * n) / 1000, 1e-15);
    EXPECT_EQ(lin->descriptor.secondsPerPoint, lin->frequencyStep);
    EXPECT_EQ(lin->descriptor.kindFlag, files::kind_flag::Uncalibrated);
    // The input gain of 0.02 must not carry over, since the magnitudes are already in volts.
    EXPECT_EQ(lin->descriptor.gain, 1.0);
    EXPECT_EQ(lin->descriptor.unit, "V");
    const auto db = computeSpectrum(d, x, {window::None, true, true});
    EXPECT_EQ(db->firstBin, 1);
    EXPECT_NEAR(db->magnitude[63], 0.0, 1e-12); // bin 64, the highest, reads 0 dB
    EXPECT_NEAR(db->frequency[0], db->frequencyStep, 1e-15);
}

TEST(Fft, StretchedRecordsKeepTheirOwnResolution) {
    // 1004 points: 1024 / 1004 denser, so the step is 1 / (1004 dt), the record's own resolution.
    for (int n : {1000, 1004, 16000}) {
        // 1000 points of 2 µs last 2 ms, hence 0.5 kHz; dividing by 1024 undisturbed steps would
        // give about 0.488 kHz.
        files::TraceDescriptor d;
        d.pointCount = n;
        d.secondsPerPoint = 2e-6;
        d.secondsPerDivision = 2e-4;
        const auto s = computeSpectrum(d, std::vector<double>(static_cast<std::size_t>(n), 1.0), {});
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->frequencyStep, 1.0 / (n * 2e-6) / 1000, 1e-12) << n;
    }
}

TEST(Fft, NoTimeStepOrAllZeroGivesNoNonsense) {
    files::TraceDescriptor d;
    d.pointCount = 1000;
    d.secondsPerDivision = 1e-4; // a time axis with no time step
    EXPECT_FALSE(computeSpectrum(d, std::vector<double>(1000, 1.0), {}));
    d.secondsPerPoint = 1e-6;
    // With no peak to refer to, the dB values must all be exactly the floor, not NaN or minus
    // infinity.
    const auto s = computeSpectrum(d, std::vector<double>(1000, 0.0), {window::Hanning, false, true});
    ASSERT_TRUE(s);
    for (double v : s->magnitude)
        ASSERT_EQ(v, kDbFloor);
}

} // namespace
} // namespace vk::analysis::fft
