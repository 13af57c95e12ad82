#include "shell/config/config_format.h"

#include "shell/config/config_text.h"
#include "shell/config/resource_syntax.h"

#include <fmt/format.h>
#include <optional>
#include <vector>

namespace vk::shell::config {

namespace {

// Line numbers (from 1) of the fixed part of the file.
constexpr std::size_t kLineFlags = 1;
constexpr std::size_t kLineExcel = 2;
constexpr std::size_t kLineFirstColour = 3;
constexpr std::size_t kLineLanguage = 13;
constexpr std::size_t kLineInterface = 14;
constexpr std::size_t kLineFirstResource = 15;
constexpr std::size_t kLineFirstGeometry = 19;
constexpr std::size_t kLinePrint = 24;
constexpr std::size_t kLineFirstPalette = 25;

constexpr std::string_view kMarker = "***";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kRecentPrefixLength = 4; // "__n "

std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Index (from 0) of the "***" line, searched from the palette on so that a folder named "***"
// in the header is never taken for it.
std::optional<std::size_t> markerIndex(const std::vector<std::string_view>& lines) {
    for (std::size_t i = kLineFirstPalette - 1; i < lines.size(); ++i) {
        if (trimmed(lines[i]) == kMarker) return i;
    }
    return std::nullopt;
}

struct LineReader {
    const std::vector<std::string_view>& lines;
    std::optional<std::string_view> at(std::size_t lineNumber) const {
        if (lineNumber == 0 || lineNumber > lines.size()) return std::nullopt;
        return lines[lineNumber - 1];
    }
    std::optional<std::vector<int>> ints(std::size_t lineNumber, std::size_t count) const {
        auto line = at(lineNumber);
        if (!line) return std::nullopt;
        return parseInts(*line, count);
    }
    std::optional<int> one(std::size_t lineNumber) const {
        auto v = ints(lineNumber, 1);
        if (!v) return std::nullopt;
        return v->front();
    }
    std::optional<std::string> word(std::size_t lineNumber) const {
        auto line = at(lineNumber);
        if (!line) return std::nullopt;
        auto w = words(*line);
        if (w.empty()) return std::nullopt;
        return storedField(w.front(), kMaxFieldLength);
    }
};

int inRangeOr(int value, int low, int high, int fallback) {
    return (value >= low && value <= high) ? value : fallback;
}

void appendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.push_back('\n');
}

void appendInt(std::string& out, int value) {
    appendLine(out, fmt::format("{}", value));
}

} // namespace

MainGeometry storedGeometry(const MainGeometry& live) {
    if (live.zoomState != 0) {
        MainGeometry g = kZoomedStoredGeometry;
        g.zoomState = live.zoomState;
        return g;
    }
    MainGeometry g = live;
    g.zoomState = 0;
    return g;
}

std::string configText(const ConfigData& data) {
    std::string out;
    out.reserve(4096);
    appendLine(out, fmt::format("{} 1", data.premInstall));
    appendLine(out, storedField(data.excelFolder, kMaxFieldLength));
    for (int c : data.color)
        appendInt(out, c);
    appendLine(out, fmt::format("{} {}", data.langue, data.FormatDate));
    appendInt(out, data.IdRessource);
    for (const auto& r : data.ressource)
        appendLine(out, storedField(r, kMaxFieldLength));
    const MainGeometry g = storedGeometry(data.main);
    for (int v : {g.top, g.left, g.height, g.width, g.zoomState})
        appendInt(out, v);
    appendLine(out, fmt::format("{} {}", data.Impress[0], data.Impress[1]));
    for (int c : data.TabCol)
        appendInt(out, c);
    appendLine(out, kMarker);
    for (const auto& entry : data.nom)
        appendLine(out, storedField(entry, kMaxFieldLength));
    return out;
}

ReadStatus parseConfig(std::string_view text, ConfigData& data) {
    // A file saved by a Windows editor may start with a UTF-8 byte-order mark.
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    const auto lines = splitLines(text);
    const LineReader in{lines};
    ConfigData read = data;

    if (auto flags = in.ints(kLineFlags, 2)) {
        read.premInstall = (*flags)[0];
        read.saveOnExit = (*flags)[1];
    }
    if (auto excel = in.at(kLineExcel)) read.excelFolder = storedField(*excel, kMaxFieldLength);
    for (std::size_t i = 0; i < read.color.size(); ++i) {
        if (auto c = in.one(kLineFirstColour + i)) read.color[i] = *c;
    }

    // Lines 13 to 23 must all be there for the file to count.
    auto language = in.ints(kLineLanguage, 2);
    auto interfaceIndex = in.one(kLineInterface);
    std::array<std::optional<std::string>, kResourceCount> resources;
    for (std::size_t i = 0; i < resources.size(); ++i)
        resources[i] = in.word(kLineFirstResource + i);
    std::array<std::optional<int>, 5> geometry;
    for (std::size_t i = 0; i < geometry.size(); ++i)
        geometry[i] = in.one(kLineFirstGeometry + i);

    bool complete = language && interfaceIndex;
    for (const auto& r : resources)
        complete = complete && r.has_value();
    for (const auto& g : geometry)
        complete = complete && g.has_value();
    if (!complete) return ReadStatus::Short;

    read.langue = inRangeOr((*language)[0], 0, kLanguageCount - 1, 1);
    read.FormatDate = inRangeOr((*language)[1], 0, 1, 0);
    read.IdRessource = inRangeOr(*interfaceIndex, 0, kResourceCount - 1, kRs232);
    for (int i = 0; i < kResourceCount; ++i) {
        const auto& r = *resources[static_cast<std::size_t>(i)];
        read.ressource[static_cast<std::size_t>(i)] = isValidResource(i, r) ? r : defaultResource(i);
    }
    read.main = MainGeometry{*geometry[0], *geometry[1], *geometry[2], *geometry[3], *geometry[4]};

    if (auto print = in.ints(kLinePrint, 2)) read.Impress = {(*print)[0], (*print)[1]};

    const auto marker = markerIndex(lines);
    for (std::size_t i = 0; i < read.TabCol.size(); ++i) {
        const std::size_t index = kLineFirstPalette - 1 + i;
        if (marker && index >= *marker) break;
        if (auto c = in.one(index + 1)) read.TabCol[i] = *c;
    }
    if (marker) {
        for (std::size_t k = 0; k < read.nom.size(); ++k) {
            const std::size_t index = *marker + 1 + k;
            if (index >= lines.size()) break;
            std::string entry = storedField(lines[index], kMaxFieldLength);
            read.nom[k] = entry.size() < kRecentPrefixLength ? std::string() : std::move(entry);
        }
    }

    data = std::move(read);
    return ReadStatus::Valid;
}

std::string exitUpdateText(std::string_view oldText, const std::array<std::string, kRecentCount>& nom) {
    // The lines with their ends, so that everything kept is kept byte for byte.
    std::vector<std::string_view> raw;
    for (std::size_t start = 0; start < oldText.size();) {
        const std::size_t nl = oldText.find('\n', start);
        const std::size_t next = nl == std::string_view::npos ? oldText.size() : nl + 1;
        raw.push_back(oldText.substr(start, next - start));
        start = next;
    }
    const std::string_view eol =
        (!raw.empty() && raw.front().size() >= 2 && raw.front().ends_with("\r\n")) ? "\r\n" : "\n";

    const auto lines = splitLines(oldText);
    const auto marker = markerIndex(lines);
    const std::size_t keepUpTo = marker ? *marker + 1 : raw.size();

    std::string out;
    out.reserve(oldText.size() + 512);
    out.append("1 0").append(eol);
    for (std::size_t i = 1; i < keepUpTo; ++i) {
        out.append(raw[i]);
        if (!raw[i].ends_with('\n')) out.append(eol);
    }
    if (!marker) out.append(kMarker).append(eol);
    for (const auto& entry : nom)
        out.append(storedField(entry, kMaxFieldLength)).append(eol);
    return out;
}

} // namespace vk::shell::config
