#include "shell/results/exact_real.h"
#include "shell/results/function_result_file.h"
#include "shell/results/save_route.h"

#include <QProcess>
#include <QStringList>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

using namespace vk::shell;
namespace fs = std::filesystem;

namespace {

std::string identity(std::string_view s) {
    return std::string(s);
}

std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              fmt::format("vk-sfc-{}-{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                          ::getpid());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::size_t fileCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
    fs::path dir;
};

const std::vector<double> values{1.0, -2.5, 0.1};

// An FFT (dB) window whose result sits in slot 1, with one placed text.
FunctionResultWindow fftWindow() {
    FunctionResultWindow w;
    w.title = "FFT3";
    w.kind = 21;
    w.xAxisMapping = 1;
    ResultTrace t;
    t.position = 125;
    t.offset = 0.5;
    t.secondsPerDivision = 1000.0;
    t.gain = 0.04;
    t.kindFlag = 0;
    t.unitsPerDivision = 20.0;
    t.secondsPerPoint = 1.0 / 3.0e6;
    t.multiplier = 1;
    t.coupling = 2;
    t.bandwidthLimit = 0;
    t.unit = "dB";
    t.values = values;
    w.traceSlots[1] = t;
    w.insertedTexts = {{{0, 0.0, 0.0, "text"}, {7, 1.5, -2.25, "peak at 1 kHz"}, {0, 0.0, 0.0, "text"}}};
    return w;
}

} // namespace

TEST(FunctionResultFile, LayoutByteForByte) {
    std::vector<std::uint8_t> expected = bytesOf("FFT3\n"
                                                 "21 1 1\n"
                                                 "125 0.500000 1000.000000 0.040000 0 20.000000 3 "
                                                 "0.00000033333333333333335 1 2 0 dB\n"
                                                 "0 0.000000 0.000000 text\n"
                                                 "7 1.500000 -2.250000 peak at 1 kHz\n"
                                                 "0 0.000000 0.000000 text\n"
                                                 "*#*#*\n");
    const std::uint8_t data[] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // -2.5
        0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F, // 0.1
    };
    expected.insert(expected.end(), std::begin(data), std::end(data));
    EXPECT_EQ(encodeFunctionResult(fftWindow(), identity), expected);
}

TEST(FunctionResultFile, FirstFilledSlotAndEncoder) {
    FunctionResultWindow w = fftWindow();
    w.traceSlots[3] = w.traceSlots[1];
    w.traceSlots[3]->values = {};
    w.traceSlots[3]->unit = "V";
    EXPECT_EQ(firstTraceSlot(w), 1);
    w.traceSlots[1].reset();
    EXPECT_EQ(firstTraceSlot(w), 3);
    // Title, unit and texts go through the encoder; nothing else does.
    const auto bytes = encodeFunctionResult(w, [](std::string_view s) { return "<" + std::string(s) + ">"; });
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_EQ(text, "<FFT3>\n21 3 1\n125 0.500000 1000.000000 0.040000 0 20.000000 0 "
                    "0.00000033333333333333335 1 2 0 <V>\n0 0.000000 0.000000 <text>\n"
                    "7 1.500000 -2.250000 <peak at 1 kHz>\n0 0.000000 0.000000 <text>\n*#*#*\n");
}

TEST(FunctionResultFile, LengthIsHeaderPlusEightBytesPerPoint) {
    std::vector<double> fft(2500, 0.25);
    FunctionResultWindow w = fftWindow();
    w.traceSlots[1]->values = fft;
    const auto bytes = encodeFunctionResult(w, identity);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    const auto header = text.find("*#*#*\n") + 6;
    EXPECT_EQ(bytes->size(), header + 2500 * 8);
    EXPECT_NE(text.find(" 2500 "), std::string::npos);
}

// Python's float() reads every written real back to the same double.
TEST(FunctionResultFile, RealsReadBackExactly) {
    const double hard[] = {0.1 + 0.2,
                           1.0 / 3.0,
                           -0.0,
                           1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           -123456789.123456789,
                           2.5e-5,
                           1e22,
                           0.04};
    QStringList args{"-c", "import sys\n"
                           "a = sys.argv[1:]\n"
                           "bad = [a[i] for i in range(0, len(a), 2)"
                           " if float(a[i]).hex() != float.fromhex(a[i + 1]).hex()]\n"
                           "print('ok' if not bad else bad)\n"};
    for (double v : hard) {
        const std::string text = exactFixed(v);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text; // fixed-point, as "%f"
        EXPECT_GE(text.size() - text.find('.') - 1, 6u) << text;
        args << QString::fromStdString(text) << QString::fromStdString(fmt::format("{:a}", v));
    }
    QProcess python;
    python.start("/usr/bin/python3", args);
    ASSERT_TRUE(python.waitForFinished(10000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "ok");
    EXPECT_EQ(exactFixed(1000.0), "1000.000000");
    EXPECT_EQ(exactFixed(-0.0), "-0.000000");
}

TEST_F(TempDir, SaveReplacesTheOldFileThroughATemporary) {
    const fs::path target = dir / "result.sfc";
    std::ofstream(target) << "old contents";
    EXPECT_EQ(saveFunctionResult(target, fftWindow(), identity), SaveOutcome::Written);
    EXPECT_EQ(readAll(target), *encodeFunctionResult(fftWindow(), identity));
    EXPECT_EQ(fileCount(), 1u); // no temporary left behind
}

TEST_F(TempDir, WindowWithoutTraceWritesNothing) {
    FunctionResultWindow w = fftWindow();
    w.traceSlots[1].reset();
    EXPECT_EQ(encodeFunctionResult(w, identity), std::nullopt);
    const fs::path target = dir / "result.sfc";
    EXPECT_EQ(saveFunctionResult(target, w, identity), SaveOutcome::NoTrace);
    EXPECT_EQ(fileCount(), 0u);
    // An existing file stays as it was.
    std::ofstream(target) << "old contents";
    EXPECT_EQ(saveFunctionResult(target, w, identity), SaveOutcome::NoTrace);
    EXPECT_EQ(readAll(target), bytesOf("old contents"));
}

TEST_F(TempDir, FailedWriteLeavesNothing) {
    EXPECT_EQ(saveFunctionResult(dir / "missing" / "result.sfc", fftWindow(), identity),
              SaveOutcome::WriteFailed);
    EXPECT_EQ(fileCount(), 0u);
}

TEST(SaveRoute, ByWindowKind) {
    for (int kind = -1; kind <= 22; ++kind) {
        SaveRoute expected = SaveRoute::InvalidGraph;
        if ((kind >= 2 && kind <= 12) || kind == 20 || kind == 21) expected = SaveRoute::FunctionResult;
        if (kind == 0 || kind == 18 || kind == 19) expected = SaveRoute::TraceSelection;
        EXPECT_EQ(saveRouteForKind(kind), expected) << kind;
    }
}
