// Butterworth filters against scipy.signal (butter, each section through lfilter from a zero
// state): the four types, every order, the dialog's narrow default band and a wide one.
#include "analysis/filters/butterworth.h"
#include "oracle.h"

#include <cmath>
#include <fmt/format.h>
#include <random>

namespace vk::analysis::test {
namespace {

namespace fl = filters;

struct FilterCase {
    std::string name;
    int type, order;
    double low, high;
};

TEST(FilterOracle, FiltersMatchScipy) {
    OracleFolder dir;
    constexpr double fs = 1e6;
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> x(6000);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 2 * std::sin(2 * 3.141592653589793 * 1500 * static_cast<double>(i) / fs) + noise(rng) + 0.3;
    writeDoubles(dir / "x.in", x);

    std::vector<FilterCase> cases;
    for (int type = fl::type::LowPass; type <= fl::type::BandStop; ++type)
        for (int order = fl::kMinOrder; order <= fl::kMaxOrder; ++order)
            for (auto [low, high] : {std::pair{1000.0, 2000.0}, std::pair{20000.0, 150000.0}})
                cases.push_back({fmt::format("t{}o{}f{}", type, order, low), type, order, low, high});
    std::string list;
    for (const FilterCase& c : cases) {
        std::filesystem::copy_file(dir / "x.in", dir / (c.name + ".in"));
        list += fmt::format("{} {} {} {} {} {}\n", c.name, c.type, c.order, c.low, c.high, fs);
    }
    std::ofstream(dir / "cases.txt") << list;
    ASSERT_EQ(runOracle("filter_oracle.py", dir.path()), 0);

    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = readDoubles(dir / (c.name + ".out"));
        ASSERT_EQ(expected.size(), x.size());
        ASSERT_FALSE(fl::designRefusal(c.type, c.order, c.low, c.high, fs));
        std::vector<double> y = x;
        fl::run(fl::design(c.type, c.order, c.low, c.high, fs), y);
        const double scale = largest(expected, 1e-9);
        // The outputs stay of the size of the input: no blow-up at high orders.
        EXPECT_LT(scale, 100.0);
        for (std::size_t i = 0; i < y.size(); ++i)
            ASSERT_NEAR(y[i], expected[i], 1e-7 * scale) << "sample " << i;
    }
}

TEST(Filter, RefusesCutoffsTheDesignCannotTake) {
    using R = fl::Refusal;
    constexpr double fs = 1e6;
    EXPECT_EQ(fl::designRefusal(fl::type::LowPass, 5, 500e3, 0, fs), R::Cutoff); // at fs/2
    EXPECT_EQ(fl::designRefusal(fl::type::LowPass, 5, 0, 0, fs), R::Cutoff);
    EXPECT_EQ(fl::designRefusal(fl::type::HighPass, 5, -1, 600e3, fs), R::Cutoff);
    EXPECT_FALSE(fl::designRefusal(fl::type::HighPass, 5, -1, 1e3, fs)); // the low edge is unused
    EXPECT_EQ(fl::designRefusal(fl::type::BandPass, 5, 2e3, 2e3, fs), R::Band);
    EXPECT_EQ(fl::designRefusal(fl::type::BandStop, 0, 1e3, 2e3, fs), R::Order);
    EXPECT_EQ(fl::designRefusal(fl::type::BandStop, 11, 1e3, 2e3, fs), R::Order);
    EXPECT_EQ(fl::designRefusal(fl::type::LowPass, 5, 1e3, 0, 0), R::Cutoff);
    EXPECT_FALSE(fl::designRefusal(3, 5, 0, 0, fs)); // not a filter: nothing to design
    EXPECT_TRUE(fl::design(3, 5, 0, 0, fs).empty());
}

} // namespace
} // namespace vk::analysis::test
