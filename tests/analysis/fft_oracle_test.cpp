// Spectra against numpy.fft: every record length of the size table (stretched, cut and whole),
// every window, linear and dB, the frequency axis in kHz and in bins.
#include "analysis/fft/amplitude_fft.h"
#include "oracle.h"

#include <cmath>
#include <fmt/format.h>
#include <random>

namespace vk::analysis::test {
namespace {

namespace f = fft;

// Checks computeSpectrum against numpy, exchanging data through files in one folder. Samples go to
// one .in file per case and parameters to cases.txt; a single script run covers all cases, and its
// .mag and .freq files are read back. The case name ties these files together, so it must be
// unique. All inputs must be written before the script runs.
struct Case {
    std::string name;
    int count;
    int window;
    bool db;
    double dt;
    bool binAxis;
    std::vector<double> x;
};

// A non-zero kind advances the shared generator, so two records of the same length carry different
// noise; kind 0 draws nothing from it.
std::vector<double> record(int n, std::mt19937& rng, int kind) {
    std::normal_distribution<double> noise(0, 0.05);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = i;
        x[static_cast<std::size_t>(i)] =
            kind == 0 ? 0.0 // all zero: the dB floor
                      : 1.5 * std::sin(0.0731 * t) + 0.3 * std::cos(0.41 * t + 0.2) + 0.7 + noise(rng);
    }
    return x;
}

TEST(FftOracle, SpectraMatchNumpy) {
    OracleFolder dir;
    std::mt19937 rng(7);
    std::vector<Case> cases;
    const int lengths[] = {1000, 1004,  2000,  2500,  4096,  5000,  8000,
                           8192, 10000, 16000, 16384, 50000, 100000};
    int k = 0;
    for (int n : lengths)
        for (int w = 0; w < f::window::Count; ++w)
            for (bool db : {false, true}) {
                // The longest records only with two windows, to keep the run short.
                if (n >= 50000 && w != 0 && w != 4) continue;
                // Braced initialisers run left to right, so dt and binAxis see k already
                // incremented: c0 gets k = 1 and a 2 µs step, while c6 gets k = 7 and is the first
                // on the bin axis.
                Case c{fmt::format("c{}", k++), n, w, db, 1e-6 * (1 + k % 3), k % 7 == 0, record(n, rng, 1)};
                cases.push_back(std::move(c));
            }
    for (bool db : {false, true})
        cases.push_back(Case{fmt::format("zero{}", db), 1000, 3, db, 1e-6, false, record(1000, rng, 0)});

    std::string list;
    for (const Case& c : cases) {
        writeDoubles(dir / (c.name + ".in"), c.x);
        // Seventeen significant digits are enough to restore exactly the same double for the time
        // step.
        list += fmt::format("{} {} {} {} {:.17g} {}\n", c.name, c.count, c.window, c.db ? 1 : 0, c.dt,
                            c.binAxis ? 1 : 0);
    }
    // The temporary stream closes at the end of this statement, so the list is written out before
    // the script starts.
    std::ofstream(dir / "cases.txt") << list;
    ASSERT_EQ(runOracle("fft_oracle.py", dir.path()), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} points, window {}, dB {}, bins {}", c.count, c.window, c.db, c.binAxis));
        const auto expected = readDoubles(dir / (c.name + ".mag"));
        const auto freq = readDoubles(dir / (c.name + ".freq"));
        files::TraceDescriptor d;
        d.pointCount = c.count;
        d.secondsPerPoint = c.dt;
        d.secondsPerDivision = c.binAxis ? files::kSampleIndexAxis : c.dt * 100;
        d.gain = 0.01;
        for (bool logX : {false, true}) {
            const auto s = f::computeSpectrum(d, c.x, {c.window, logX, c.db});
            ASSERT_TRUE(s);
            const int n = s->length.size;
            ASSERT_EQ(expected.size(), static_cast<std::size_t>(n / 2));
            ASSERT_EQ(s->magnitude.size(), static_cast<std::size_t>(n / 2 - 1));
            EXPECT_EQ(s->descriptor.pointCount, n / 2 - 1);
            const double tolerance = c.db ? 1e-7 : 1e-10 * largest(expected, 1e-12);
            for (int i = 0; i < n / 2 - 1; ++i) {
                // The linear axis leaves out the last expected bin and the log axis leaves out bin
                // 0: with n = 1024, the 511 values are bins 0 to 510 or 1 to 511.
                const auto bin = static_cast<std::size_t>(i + (logX ? 1 : 0));
                const double want = expected[bin];
                // Far below the peak, rounding in either transform shows in dB: a looser bound.
                const double tol = c.db && want < -200 ? 1.0 : tolerance;
                ASSERT_NEAR(s->magnitude[static_cast<std::size_t>(i)], want, tol) << "bin " << bin;
                ASSERT_NEAR(s->frequency[static_cast<std::size_t>(i)], freq[bin],
                            1e-12 * std::max(1.0, freq[bin]));
                ASSERT_TRUE(std::isfinite(s->magnitude[static_cast<std::size_t>(i)]));
            }
        }
    }
}

} // namespace
} // namespace vk::analysis::test
