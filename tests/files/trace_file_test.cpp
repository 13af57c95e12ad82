// Reading trace files from disk and handing them to the chosen decoder.
#include "files/error_numbers.h"
#include "files/trace_file.h"
#include "fixtures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vk::files;
namespace fs = std::filesystem;

namespace {
class TraceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("vk_trace_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        auto p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    fs::path write(const std::string& name, const std::string& text) {
        return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    fs::path dir_;
};

vk::files::test::Bytes multiWithName(std::uint16_t mask, int records) {
    vk::files::test::Header h;
    std::vector<vk::files::test::Bytes> recs;
    for (int i = 0; i < records; ++i) {
        h.offset = 125.0 * i;
        recs.push_back(vk::files::test::channelRecord(h, {}));
    }
    return vk::files::test::multiFile("/tmp/________.trc", mask, recs);
}
} // namespace

TEST_F(TraceFileTest, MissingFileClearsMemoChannel) {
    int memo = 3;
    EXPECT_EQ(missingTraceFileError(dir_ / "none.trc", true, memo), err::NoFile);
    EXPECT_EQ(memo, 0);
    memo = 3;
    EXPECT_EQ(missingTraceFileError(dir_ / "none.trc", false, memo), err::NoWaveformInBuffer);
    const auto p = write("here.trc", std::string("x"));
    memo = 3;
    EXPECT_EQ(missingTraceFileError(p, true, memo), std::nullopt);
    EXPECT_EQ(memo, 3);
}

TEST_F(TraceFileTest, CurrentFamilyFilesAndMemoChannel) {
    TraceDecodeHooks hooks;
    int memo = 4;
    auto out = decodeTraceFile(write("multi.trc", multiWithName(0b1010, 2)), hooks, memo);
    EXPECT_EQ(out.choice, (DecoderChoice{TraceDecoder::CurrentFamily, 3}));
    ASSERT_TRUE(out.result && out.result->ok());
    EXPECT_EQ(out.result->trace.descriptor.channel, 1);
    EXPECT_EQ(out.result->trace.descriptor.position, 150);
    EXPECT_EQ(memo, 0);

    // MemoChannel left by a fetch never reaches a file the multi-channel decoder does not read.
    vk::files::test::Header h;
    memo = 2;
    out = decodeTraceFile(
        write("drl.trc", vk::files::test::scpiFile(h, std::vector<std::uint32_t>(2500, 0x80000))), hooks,
        memo);
    EXPECT_EQ(out.choice, (DecoderChoice{TraceDecoder::CurrentFamily, 2}));
    ASSERT_TRUE(out.result && out.result->ok());
    EXPECT_EQ(memo, 0);

    memo = 2;
    out = decodeTraceFile(write("kt6.trc", std::string("xxKT6333_TRC and more")), hooks, memo);
    EXPECT_EQ(out.choice.decoder, TraceDecoder::KT6333);
    // An older family's file is decoded too: this one is far shorter than its record.
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(out.result->error, err::InvalidFormat);
    EXPECT_EQ(memo, 0);

    // Chosen by its marker but far too long: refused, read only as far as the longest trace file.
    std::vector<std::uint8_t> big(3'000'000, 0);
    big[40] = '#', big[41] = '5', big[42] = '1', big[43] = '0', big[44] = '0';
    out = decodeTraceFile(write("big.trc", big), hooks, memo);
    EXPECT_EQ(out.choice.decoder, TraceDecoder::CurrentFamily);
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(out.result->error, err::InvalidFormat);
}

TEST_F(TraceFileTest, TextTraceAndUnreadableFile) {
    TraceDecodeHooks hooks;
    hooks.chooseColumn = [](const std::vector<std::string>& titles) {
        return static_cast<int>(titles.size()) - 1;
    };
    int memo = 1;
    const auto out = decodeTraceFile(
        write("t.txt",
              std::string("Trigger\r\n2\r\n3\r\n4\r\n5\r\n6\r\nt\tU1\tI1\r\n-\r\n0\t1\t2,5\r\n1\t1\t3\r\n")),
        hooks, memo);
    EXPECT_EQ(out.choice.decoder, TraceDecoder::TextTrace);
    ASSERT_TRUE(out.result && out.result->ok());
    EXPECT_EQ(out.result->trace.descriptor.kindFlag, 2);
    EXPECT_DOUBLE_EQ(std::get<DoubleSamples>(out.result->trace.samples)[0], 0.25);
    EXPECT_EQ(memo, 0);

    memo = 1;
    const auto unreadable = decodeTraceFile(dir_, hooks, memo);
    ASSERT_TRUE(unreadable.result.has_value());
    EXPECT_EQ(unreadable.result->error, err::InvalidFormat);
    EXPECT_EQ(memo, 0);
}

TEST(TraceBytes, EmptyMultiChannelFileIsError36) {
    int memo = 0;
    const auto out = decodeTraceBytes(multiWithName(0, 0), 130, {}, memo);
    EXPECT_EQ(out.choice.kind, 3);
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(out.result->error, err::EmptyFile);
}
