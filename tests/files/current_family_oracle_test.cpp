// The current family's decoders against an independent Python oracle (current_family_oracle.py):
// random headers and sample words, markers, invalid codes and stray upper bits included.
#include "files/current_family.h"

#include "oracle_files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace vk::files;
namespace fs = std::filesystem;

using vk::files::test::number;
using vk::files::test::readAll;
using vk::files::test::readExpect;

namespace {
void expectClose(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::abs(expected))) << what;
}
} // namespace

TEST(CurrentFamilyOracle, DecodersMatchThePythonOracle) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("vk_oracle_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string cmd = "/usr/bin/python3 '" VKDORAN_SOURCE_DIR
                            "/tests/files/current_family_oracle.py' '" +
                            dir.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::ifstream list(dir / "cases.txt");
    std::string name;
    int count = 0;
    while (std::getline(list, name)) {
        if (name.empty()) continue;
        ++count;
        SCOPED_TRACE(name);
        const auto file = readAll(dir / (name + ".bin"));
        auto e = readExpect(dir / (name + ".expect"));
        const auto raw = readAll(dir / (name + ".samples"));
        std::vector<double> expected(raw.size() / 8);
        std::memcpy(expected.data(), raw.data(), expected.size() * 8);

        int memo = e.count("memo") ? std::atoi(e["memo"].c_str()) : 0;
        const int choose = e.count("choose") ? std::atoi(e["choose"].c_str()) : 0;
        const auto r = decodeCurrentFamily(file, std::atoi(e["kind"].c_str()), memo,
                                           [&](const std::vector<ChannelChoiceItem>&) { return choose; });
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(memo, 0);
        const auto& d = r.trace.descriptor;
        EXPECT_EQ(d.pointCount, std::atoi(e["pointCount"].c_str()));
        EXPECT_EQ(d.position, std::atoi(e["position"].c_str()));
        EXPECT_EQ(d.kindFlag, std::atoi(e["kindFlag"].c_str()));
        EXPECT_EQ(d.coupling, std::atoi(e["coupling"].c_str()));
        EXPECT_EQ(d.bandwidthLimit, std::atoi(e["bandwidthLimit"].c_str()));
        EXPECT_EQ(d.unit, e["unit"]);
        EXPECT_EQ(d.comment, e["comment"]);
        EXPECT_EQ(d.channel, std::atoi(e["channel"].c_str()));
        expectClose(d.secondsPerDivision, number(e["secondsPerDivision"]), "secondsPerDivision");
        expectClose(d.secondsPerPoint, number(e["secondsPerPoint"]), "secondsPerPoint");
        expectClose(d.unitsPerDivision, number(e["unitsPerDivision"]), "unitsPerDivision");
        expectClose(d.gain, number(e["gain"]), "gain");
        expectClose(d.offset, number(e["offset"]), "offset");

        const auto& s = std::get<DoubleSamples>(r.trace.samples);
        ASSERT_EQ(s.size(), expected.size());
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::abs(s[i] - expected[i]) > 1e-9 && mismatches++ < 5)
                ADD_FAILURE() << "sample " << i << ": " << s[i] << " expected " << expected[i];
        EXPECT_EQ(mismatches, 0u);
    }
    EXPECT_EQ(count, 7);
    fs::remove_all(dir);
}
