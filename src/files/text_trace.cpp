#include "files/text_trace.h"

#include "files/error_numbers.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace vk::files {

namespace {
constexpr int kSkippedLines = 6;

enum class LineRead { Line, End, TooLong };

// One line without its line end (LF or CRLF). A line longer than any text trace line is not read
// past its limit (and a CR before the LF).
LineRead nextLine(std::istream& in, std::string& line) {
    line.clear();
    if (in.peek() == std::char_traits<char>::eof()) return LineRead::End;
    for (int c; (c = in.get()) != std::char_traits<char>::eof() && c != '\n';) {
        if (line.size() > kTextTraceMaxLine) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.size() > kTextTraceMaxLine ? LineRead::TooLong : LineRead::Line;
}

// A real number at the start of text (after blanks), in the C locale.
std::optional<double> scanReal(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc{}) return std::nullopt;
    return v;
}

// The text after the count-th tab of the line; nullopt when the line has fewer tabs.
std::optional<std::string_view> afterTabs(std::string_view line, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = line.find('\t', pos);
        if (pos == std::string_view::npos) return std::nullopt;
        ++pos;
    }
    return line.substr(pos);
}

bool holdsU(std::string_view title) {
    return std::any_of(title.begin(), title.end(), [](char c) { return c == 'U' || c == 'u'; });
}
} // namespace

std::vector<std::string> textTraceColumns(std::string_view titleLine) {
    std::vector<std::string> titles;
    auto pos = titleLine.find('\t');
    while (pos != std::string_view::npos) {
        const auto next = titleLine.find('\t', pos + 1);
        titles.emplace_back(
            titleLine.substr(pos + 1, next == std::string_view::npos ? next : next - pos - 1));
        pos = next;
    }
    return titles;
}

DecodeResult readTextTrace(std::istream& in, const ColumnChooser& chooseColumn) {
    std::string line;
    for (int i = 0; i <= kSkippedLines; ++i)
        if (nextLine(in, line) == LineRead::TooLong) return DecodeResult::failure(err::InvalidFormat);
    const auto titles = textTraceColumns(line);
    if (titles.empty()) return DecodeResult::failure(err::InvalidFormat);
    const int column = chooseColumn ? chooseColumn(titles) : 0;
    if (column < 0 || column >= static_cast<int>(titles.size()))
        return DecodeResult::failure(err::InvalidFormat);

    DecodeResult result;
    auto& d = result.trace.descriptor;
    d.position = kCentrePosition;
    d.offset = 0;
    d.pointCount = kTextTracePoints;
    d.kindFlag = holdsU(titles[static_cast<std::size_t>(column)]) ? kind_flag::Normal : kind_flag::Current;
    d.multiplier = 0;
    d.gain = kTextTraceGain;
    d.unitsPerDivision = kTextTraceGain * kRawPerDivision;

    // Line 8 is skipped.
    if (nextLine(in, line) == LineRead::TooLong) return DecodeResult::failure(err::InvalidFormat);
    DoubleSamples samples(kTextTracePoints, 0.0);
    std::optional<double> times[2];
    for (int row = 0; row < kTextTracePoints; ++row) {
        const LineRead got = nextLine(in, line);
        if (got == LineRead::TooLong) return DecodeResult::failure(err::InvalidFormat);
        if (got == LineRead::End) break;
        std::replace(line.begin(), line.end(), ',', '.');
        if (row < 2) times[row] = scanReal(line);
        if (auto field = afterTabs(line, column + 1))
            if (auto v = scanReal(*field)) samples[static_cast<std::size_t>(row)] = *v / kTextTraceGain;
    }
    // Without two readable times there is no time step.
    const double step = (times[0] && times[1]) ? *times[1] - *times[0] : 0.0;
    d.secondsPerPoint = step;
    d.secondsPerDivision = 100 * step;
    result.trace.samples = std::move(samples);
    return result;
}

} // namespace vk::files
