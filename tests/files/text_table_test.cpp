// Text tables of a time-domain trace and of a recorder window, each checked line by line by an
// independent Python reader (text_table_reader.py).
#include "files/text_table.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vk::files;
namespace fs = std::filesystem;

namespace {

class TextTable : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("vk_text_table_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path samples(const std::string& name, const DoubleSamples& v) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()),
                   static_cast<std::streamsize>(v.size() * sizeof(double)));
        return p;
    }
    int check(const std::string& table, const std::string& expect) {
        std::ofstream(dir_ / "table.txt", std::ios::binary) << table;
        std::ofstream(dir_ / "expect.txt") << expect;
        const std::string cmd = "/usr/bin/python3 '" VKDORAN_SOURCE_DIR
                                "/tests/files/text_table_reader.py' '" +
                                (dir_ / "table.txt").string() + "' '" + (dir_ / "expect.txt").string() + "'";
        return std::system(cmd.c_str());
    }
    fs::path dir_;
};

Trace trace(std::size_t n, double gain, double offset, double spp, const std::string& unit, int seed) {
    Trace t;
    t.descriptor.pointCount = static_cast<int>(n);
    t.descriptor.gain = gain;
    t.descriptor.offset = offset;
    t.descriptor.secondsPerPoint = spp;
    t.descriptor.secondsPerDivision = spp * 100;
    t.descriptor.unit = unit;
    t.descriptor.plotHandle = seed + 1;
    DoubleSamples s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] =
            static_cast<double>((i * 7919 + static_cast<std::size_t>(seed) * 104729) % 2001) / 10.0 - 100.0;
    t.samples = std::move(s);
    return t;
}

} // namespace

TEST_F(TextTable, TimeDomainTracesByKindAndGain) {
    struct Case {
        int kind;
        double gain;
        int kindFlag;
        double spd;
        char sep;
        std::string header;
        std::string mode;
    };
    const Case cases[] = {
        {0, 0.04, 1, 0, ';', "t (s)     ;V (uncal)", "scaled"},
        {1, 0.5, 0, 0, '\t', "t (s)     \\tV", "scaled"},
        {0, 0.0, 0, 1000.0, ';', "          ;V", "raw"},
        {5, 2.0, 0, 0, ';', "t (s)     ;V", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        Trace t = trace(2500, c.gain, 0.125, 4e-6, "V", 3);
        t.descriptor.kindFlag = c.kindFlag;
        if (c.spd != 0) t.descriptor.secondsPerDivision = c.spd;
        const auto file = samples("y0", std::get<DoubleSamples>(t.samples));
        const std::string expect = std::string("sep ") + (c.sep == '\t' ? "tab" : "semicolon") + "\nheader " +
                                 c.header + "\nspp 4e-06\ncolumn " + std::to_string(c.gain) + " 0.125 " +
                                 c.mode + " " + file.string() + "\n";
        EXPECT_EQ(check(traceTextTable(t, c.kind, c.sep), expect), 0);
    }
}

TEST_F(TextTable, RecorderWindowTakesTimesFromTheFirstPresentSlot) {
    WindowTraces w{};
    w[1] = trace(3000, 0.02, -1.5, 0.2, "V", 1);
    w[2] = trace(3000, 0.8, 0, 0.2, "A", 2);
    w[4] = trace(3000, 4.0, 2.25, 0.2, "mV", 4);
    std::string expect = "sep semicolon\nheader t (s);V;A;mV;\nspp 0.2\n";
    for (int t : {1, 2, 4}) {
        const auto& tr = w[static_cast<std::size_t>(t)];
        expect += "column " + std::to_string(tr.descriptor.gain) + " " + std::to_string(tr.descriptor.offset) +
                " scaled " + samples("y" + std::to_string(t), std::get<DoubleSamples>(tr.samples)).string() +
                "\n";
    }
    EXPECT_EQ(check(recorderTextTable(w, ';'), expect), 0);
    EXPECT_EQ(recorderTextTable(WindowTraces{}, ';'), "");
}
