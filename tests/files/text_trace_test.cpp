#include "files/error_numbers.h"
#include "files/text_trace.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>

using namespace vk::files;

namespace {
std::string textTrace(const std::string& titles, const std::vector<std::string>& rows,
                      const char* eol = "\r\n") {
    std::string s = std::string("Trigger: CH1 rising") + eol;
    for (int i = 2; i <= 6; ++i)
        s += "header line " + std::to_string(i) + eol;
    s += titles + eol;
    s += std::string("units line") + eol;
    for (const auto& r : rows)
        s += r + eol;
    return s;
}

DecodeResult read(const std::string& text, int column = 0, std::vector<std::string>* offered = nullptr) {
    std::istringstream in(text);
    return readTextTrace(in, [&](const std::vector<std::string>& titles) {
        if (offered) *offered = titles;
        return column;
    });
}

const DoubleSamples& values(const DecodeResult& r) {
    return std::get<DoubleSamples>(r.trace.samples);
}
} // namespace

TEST(TextTrace, CommaDecimalsCrlfAndTimeStep) {
    const auto text = textTrace("Time\tU1\tI2", {"0,000\t1,5\t-20", "0,002\t2,5\t-10", "0,004\t-3e-1\t0"});
    std::vector<std::string> offered;
    const auto r = read(text, 0, &offered);
    EXPECT_EQ(offered, (std::vector<std::string>{"U1", "I2"}));
    ASSERT_TRUE(r.ok());
    const auto& d = r.trace.descriptor;
    EXPECT_EQ(d.position, 125);
    EXPECT_EQ(d.offset, 0);
    EXPECT_EQ(d.pointCount, 16384);
    EXPECT_EQ(d.kindFlag, 0);
    EXPECT_EQ(d.multiplier, 0);
    EXPECT_DOUBLE_EQ(d.gain, 10.0);
    EXPECT_DOUBLE_EQ(d.unitsPerDivision, 250.0);
    EXPECT_DOUBLE_EQ(d.secondsPerPoint, 0.002);
    EXPECT_DOUBLE_EQ(d.secondsPerDivision, 0.2);
    EXPECT_EQ(d.unit, "");
    const auto& v = values(r);
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_DOUBLE_EQ(v[0], 0.15);
    EXPECT_DOUBLE_EQ(v[1], 0.25);
    EXPECT_DOUBLE_EQ(v[2], -0.03);
    // Rows past the end of a shorter file are zero.
    EXPECT_EQ(v[3], 0.0);
    EXPECT_EQ(v[16383], 0.0);

    const auto current = read(text, 1);
    EXPECT_EQ(current.trace.descriptor.kindFlag, 2);
    EXPECT_DOUBLE_EQ(values(current)[0], -2.0);
    EXPECT_DOUBLE_EQ(values(current)[1], -1.0);
}

TEST(TextTrace, VoltageOrCurrentByTitle) {
    for (auto [title, kind] :
         {std::pair{"U1", 0}, {"u1", 0}, {"Usupply", 0}, {"I1", 2}, {"", 2}, {"Strom", 2}}) {
        const auto r = read(textTrace(std::string("t\t") + title, {"0\t1"}), 0);
        ASSERT_TRUE(r.ok()) << title;
        EXPECT_EQ(r.trace.descriptor.kindFlag, kind) << title;
    }
}

TEST(TextTrace, LfOnlyPointDecimalsAndOddRows) {
    const auto text = textTrace(
        "t\tA\tB\tC",
        {"1.0\t0\t0\t 7.5", "1.5\t0\t0", "2.0\t0\t0\tnot a number", "2.5\t0\t0\t+40", "3\t\t\t"}, "\n");
    const auto r = read(text, 2);
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(r.trace.descriptor.secondsPerPoint, 0.5);
    const auto& v = values(r);
    EXPECT_DOUBLE_EQ(v[0], 0.75);
    EXPECT_EQ(v[1], 0.0); // column missing
    EXPECT_EQ(v[2], 0.0); // does not scan
    EXPECT_DOUBLE_EQ(v[3], 4.0);
    EXPECT_EQ(v[4], 0.0);
}

TEST(TextTrace, LongestLinesManyRowsAndFewRows) {
    // Lines of 199 characters (the longest a text trace holds, line end excluded) are read.
    std::vector<std::string> rows;
    for (int i = 0; i < 17000; ++i) {
        std::string row = std::to_string(i) + "e-3\t" + std::to_string(i % 100) + "\t";
        rows.push_back(row + std::string(199 - row.size(), 'x'));
    }
    // Rows past the 16384 shown are never read.
    rows[16390] += std::string(1 << 20, 'y');
    const auto r = read(textTrace("t\tU\t" + std::string(199 - 4, 'z'), rows), 0);
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(r.trace.descriptor.secondsPerPoint, 1e-3);
    const auto& v = values(r);
    ASSERT_EQ(v.size(), 16384u); // a fixed count, whatever the number of rows
    EXPECT_DOUBLE_EQ(v[16383], (16383 % 100) / 10.0);

    // One row, or a second time that does not scan: no time step.
    const auto one = read(textTrace("t\tU", {"0,5\t3"}));
    EXPECT_EQ(one.trace.descriptor.secondsPerPoint, 0.0);
    EXPECT_EQ(read(textTrace("t\tU", {"0,5\t3", "x\t4"})).trace.descriptor.secondsPerDivision, 0.0);
    EXPECT_DOUBLE_EQ(values(one)[0], 0.3);
    // No rows at all.
    const auto none = read(textTrace("t\tU", {}));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.trace.descriptor.secondsPerPoint, 0.0);
}

namespace {
// An endless line: `size` bytes of 'x' without a line end after "Trigger"; counts what was taken.
class EndlessLine : public std::streambuf {
public:
    explicit EndlessLine(std::size_t size) : left_(size) {}
    std::size_t served() const { return served_; }

protected:
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        const std::size_t n = std::min(left_, chunk_.size());
        std::fill_n(chunk_.begin(), n, 'x');
        if (served_ == 0) std::copy_n("Trigger", 7, chunk_.begin());
        left_ -= n;
        served_ += n;
        setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::array<char, 4096> chunk_{};
    std::size_t left_;
    std::size_t served_ = 0;
};
} // namespace

TEST(TextTrace, ALineLongerThanAnyTextTraceLineIsRefused) {
    // 200 characters on any line that is read (header, titles, a row) refuse the
    // file, with LF or CRLF ends.
    const std::string tooLong(200, 'w');
    const std::vector<std::string> rows{"0\t1", "1\t2", "2\t3"};
    for (const char* eol : {"\n", "\r\n"}) {
        std::string text = textTrace("t\tU", rows, eol);
        EXPECT_TRUE(read(text).ok());
        EXPECT_EQ(read("Trigger" + tooLong + eol + text.substr(text.find('\n') + 1)).error,
                  err::InvalidFormat);
        EXPECT_EQ(read(textTrace("t\tU\t" + tooLong, rows, eol)).error, err::InvalidFormat);
        EXPECT_EQ(read(textTrace("t\tU", {"0\t1", "1\t2" + tooLong}, eol)).error, err::InvalidFormat);
    }
    // A first line that never ends is not read past the longest line.
    EndlessLine endless(16u << 20);
    std::istream in(&endless);
    EXPECT_EQ(readTextTrace(in, {}).error, err::InvalidFormat);
    EXPECT_LE(endless.served(), 8192u);
}

TEST(TextTrace, RefusesNoColumnOrBadChoice) {
    EXPECT_EQ(read(textTrace("time only", {"0\t1"})).error, err::InvalidFormat);
    EXPECT_EQ(read("Trigger\r\n").error, err::InvalidFormat);
    EXPECT_EQ(read(textTrace("t\tU", {"0\t1"}), 1).error, err::InvalidFormat);
    EXPECT_EQ(read(textTrace("t\tU", {"0\t1"}), -1).error, err::InvalidFormat);
    // Empty titles between tabs keep their place.
    std::vector<std::string> offered;
    read(textTrace("t\t\tU2\t", {}), 0, &offered);
    EXPECT_EQ(offered, (std::vector<std::string>{"", "U2", ""}));
}
