// The older families' trace decoders against an independent Python oracle (older_traces_oracle.py):
// good files decoded sample for sample, malformed ones refused with error 7; and the opener's
// reading path (first 805000 bytes, missing file).
#include "files/error_numbers.h"
#include "files/older/older_traces.h"
#include "files/trace_file.h"

#include "oracle_files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace vk::files;
namespace fs = std::filesystem;

using vk::files::test::number;
using vk::files::test::readAll;
using vk::files::test::readExpect;

namespace {
void expectClose(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::abs(expected))) << what;
}

DecodeResult decode(int family, std::span<const std::uint8_t> file) {
    switch (family) {
    case 5833:
        return dvKT5833_TransformData(file);
    case 6333:
        return dvKT6333_TransformData(file);
    default:
        return dvKT7833_TransformData(file);
    }
}

class OlderOracle : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("vk_older_oracle_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const std::string cmd = "/usr/bin/python3 '" VKDORAN_SOURCE_DIR
                                "/tests/files/older_traces_oracle.py' '" +
                                dir_.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};
} // namespace

TEST_F(OlderOracle, DecodersMatchThePythonProducer) {
    std::ifstream list(dir_ / "cases.txt");
    std::string name;
    int good = 0, refused = 0;
    while (std::getline(list, name)) {
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        const auto file = readAll(dir_ / (name + ".bin"));
        auto e = readExpect(dir_ / (name + ".expect"));
        const int family = std::atoi(e["family"].c_str());
        const auto r = decode(family, file);
        if (e["error"] != "0") {
            ++refused;
            EXPECT_EQ(r.error, err::InvalidFormat);
            EXPECT_EQ(sampleCount(r.trace.samples), 0u);
            continue;
        }
        ++good;
        ASSERT_TRUE(r.ok());
        // The whole path through the opener's reader gives the same.
        const auto viaFile = family == 5833   ? dvKT5833_FileToGraph(dir_ / (name + ".bin"))
                             : family == 6333 ? dvKT6333_FileToGraph(dir_ / (name + ".bin"))
                                              : dvKT7833_FileToGraph(dir_ / (name + ".bin"));
        EXPECT_EQ(viaFile.trace.descriptor, r.trace.descriptor);

        const auto& d = r.trace.descriptor;
        EXPECT_EQ(d.pointCount, std::atoi(e["pointCount"].c_str()));
        EXPECT_EQ(d.position, std::atoi(e["position"].c_str()));
        EXPECT_EQ(d.kindFlag, std::atoi(e["kindFlag"].c_str()));
        EXPECT_EQ(d.multiplier, std::atoi(e["multiplier"].c_str()));
        EXPECT_EQ(d.unit, e["unit"]);
        expectClose(d.secondsPerDivision, number(e["secondsPerDivision"]), "secondsPerDivision");
        expectClose(d.secondsPerPoint, number(e["secondsPerPoint"]), "secondsPerPoint");
        expectClose(d.unitsPerDivision, number(e["unitsPerDivision"]), "unitsPerDivision");
        expectClose(d.gain, number(e["gain"]), "gain");
        expectClose(d.offset, number(e["offset"]), "offset");

        const auto raw = readAll(dir_ / (name + ".samples"));
        std::vector<std::int16_t> expected(raw.size() / 2);
        std::memcpy(expected.data(), raw.data(), expected.size() * 2);
        EXPECT_EQ(std::get<Int16Samples>(r.trace.samples), expected);
    }
    EXPECT_EQ(good, 18);
    EXPECT_EQ(refused, 27);
}

TEST(OlderTraces, ChosenByTheOpenerAndMissingFileRefused) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("vk_older_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = "KT7833*3*9*187*10#";
    file += std::string("\x7f\x80\x7e", 3);
    { std::ofstream(dir / "t.dat", std::ios::binary) << file; }
    int memo = 3;
    const auto out = decodeTraceFile(dir / "t.dat", {}, memo);
    EXPECT_EQ(out.choice.decoder, TraceDecoder::KT7833);
    ASSERT_TRUE(out.result && out.result->ok());
    EXPECT_EQ(std::get<Int16Samples>(out.result->trace.samples), (Int16Samples{0, 1, -1}));
    EXPECT_EQ(memo, 0);
    EXPECT_EQ(dvKT5833_FileToGraph(dir / "missing.dat").error, err::InvalidFormat);
    fs::remove_all(dir);
}
