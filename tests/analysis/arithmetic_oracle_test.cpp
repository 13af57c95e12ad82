// Arithmetic, derivative, integral and average power against numpy and scipy.
#include "analysis/arithmetic/arithmetic.h"
#include "analysis/power/average_power.h"
#include "oracle.h"
#include "platform/text/encoding.h"

#include <cmath>
#include <fmt/format.h>
#include <random>

namespace vk::analysis::test {
namespace {

namespace ar = arithmetic;

TEST(ArithmeticOracle, OperationsMatchNumpy) {
    OracleFolder dir;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-3, 3);
    const std::size_t n = 5000;
    std::vector<double> a(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = std::sin(0.01 * static_cast<double>(i)) * 2 + u(rng) * 0.1;
        b[i] = u(rng);
    }
    b[0] = 0; // nothing to repeat
    b[10] = b[11] = 0;
    const double dt = 2e-6;
    const std::size_t k = 250;
    writeDoubles(dir / "a.in", a);
    writeDoubles(dir / "b.in", b);
    std::ofstream(dir / "params.txt") << fmt::format("{:.17g} {}\n", dt, k);
    ASSERT_EQ(runOracle("arithmetic_oracle.py", dir.path()), 0);

    const auto check = [&](const std::string& name, const std::vector<double>& got) {
        const auto want = readDoubles(dir / (name + ".out"));
        ASSERT_EQ(got.size(), want.size()) << name;
        const double tol = 1e-12 * largest(want, 1.0);
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], want[i], tol) << name << " sample " << i;
    };
    check("sum", ar::combine(ar::op::Sum, a, b));
    check("difference", ar::combine(ar::op::Difference, a, b));
    check("product", ar::combine(ar::op::Product, a, b));
    check("quotient", ar::combine(ar::op::Quotient, a, b));
    check("derivative", ar::derivative(a, dt));
    check("integral", ar::integral(a, dt));
    check("power", power::averagePower(a, b, k));
}

TEST(Arithmetic, ResultDescriptors) {
    files::TraceDescriptor a, b;
    a.pointCount = 2500;
    b.pointCount = 1000;
    a.secondsPerDivision = 1e-4;
    a.secondsPerPoint = 1e-6;
    b.secondsPerDivision = 2e-4;
    a.gain = 0.1;
    b.gain = 0;
    b.kindFlag = files::kind_flag::Uncalibrated;
    a.unit = "V";
    a.offset = 3;
    auto d = ar::combinedDescriptor(a, b, false);
    EXPECT_EQ(d.pointCount, 1000);
    EXPECT_EQ(d.gain, 0.0);
    EXPECT_EQ(d.offset, 0.0);
    EXPECT_EQ(d.kindFlag, files::kind_flag::Uncalibrated);
    EXPECT_EQ(d.secondsPerPoint, 1e-6);
    d = ar::combinedDescriptor(a, b, true);
    EXPECT_EQ(d.secondsPerDivision, 1000.0);
    EXPECT_EQ(d.secondsPerPoint, 1.0);
    EXPECT_EQ(ar::combine(ar::op::Sum, std::vector<double>(2500, 1), std::vector<double>(1000, 1)).size(),
              1000u);

    // Units: "/µs" and ".s" appended, never beyond the unit field (chained results included).
    EXPECT_EQ(ar::derivativeUnit("V"), "V/µs");
    EXPECT_EQ(ar::integralUnit("V"), "V.s");
    std::string u = "V";
    for (int i = 0; i < 6; ++i) {
        files::TraceDescriptor source;
        source.unit = u;
        u = ar::calculusDescriptor(source, i % 2 ? ar::op::Integral : ar::op::Derivative).unit;
    }
    EXPECT_EQ(u, "V/µs.s/µs");
    EXPECT_LE(text::utf8Length(u), files::kUnitMaxChars);
}

TEST(Arithmetic, RampAndConstant) {
    std::vector<double> ramp(100), level(1000, 2.0);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<double>(i) * 1e-6 * 1e6; // 1 V per µs at 1 µs per point
    const auto d = ar::derivative(ramp, 1e-6);
    EXPECT_EQ(d[0], 0);
    EXPECT_NEAR(d[57], 1.0, 1e-9);
    EXPECT_NEAR(ar::integral(level, 1e-6).back(), 0.001998, 1e-15);
    const auto q = ar::combine(ar::op::Quotient, std::vector<double>{6, 6, 6}, std::vector<double>{0, 2, 0});
    EXPECT_EQ(q, (std::vector<double>{0, 3, 3}));
}

TEST(AveragePower, CountWithRoundingTolerance) {
    EXPECT_EQ(power::averagingCount(1.9e-3, 5e-6, 1000), 380u);
    EXPECT_EQ(power::averagingCount(1e-3, 1e-6, 100000), 1000u);
    EXPECT_EQ(power::averagingCount(1.0005e-3, 1e-6, 100000), 1000u); // truncated
    EXPECT_FALSE(power::averagingCount(0.5e-6, 1e-6, 1000));          // below one sample
    EXPECT_FALSE(power::averagingCount(1e-3, 1e-6, 1000));            // K = n
    EXPECT_EQ(power::averagingCount(999e-6, 1e-6, 1000), 999u);
    EXPECT_FALSE(power::averagingCount(1e-3, 0, 1000));
    const auto p = power::averagePower(std::vector<double>(3000, 2.0), std::vector<double>(3000, 0.5), 1000);
    EXPECT_EQ(p[999], 0.0);
    EXPECT_EQ(p[1000], 1.0);
    EXPECT_EQ(p[2999], 1.0);
}

} // namespace
} // namespace vk::analysis::test
