#include "loader/loader_settings.h"

#include <array>
#include <charconv>
#include <system_error>

#include <fmt/format.h>

#include "loader/loader_texts.h"
#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"

namespace vk::loader {

namespace fs = std::filesystem;

namespace {

// Item value of each model-ring index.
constexpr std::array<int, kRingItemCount> kRingValues{0, 1, 3, 6, 2, 8, 9, 7, 4, 5, 10, 11, 12};

struct CodeEntry {
    int ringIndex;
    int typeLCD;
};
constexpr std::array<CodeEntry, 13> kCodeTable{{
    {0, 0},
    {0, 1},
    {1, 0},
    {1, 1},
    {4, 0},
    {4, 1},
    {3, 1},
    {7, 1},
    {5, 1},
    {6, 1},
    {10, 1},
    {11, 1},
    {12, 1},
}};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> parseInt(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::optional<int> inRange(std::optional<int> v, int low, int high) {
    if (v && *v >= low && *v <= high) return v;
    return std::nullopt;
}

} // namespace

fs::path loaderIniPath() {
    return vk::paths::userFolder() / "loader.ini";
}

IniValues parseLoaderIni(std::string_view text, bool cut) {
    if (text.size() > kMaxLoaderIniBytes) {
        text = text.substr(0, kMaxLoaderIniBytes);
        cut = true;
    }
    // A line that the cut went through is not there.
    if (cut) {
        const auto lastEnd = text.rfind('\n');
        text = lastEnd == std::string_view::npos ? std::string_view() : text.substr(0, lastEnd + 1);
    }
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < 3) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    IniValues values;
    if (lines.size() < 1 || !(values.ringIndex = inRange(parseInt(lines[0]), 0, kRingItemCount - 1)))
        return values;
    if (lines.size() < 2 || !(values.typeLCD = inRange(parseInt(lines[1]), 0, 1))) return values;
    if (lines.size() >= 3) values.langue = inRange(parseInt(lines[2]), 0, kLanguageCount - 1);
    return values;
}

std::optional<IniValues> readLoaderIni(const fs::path& path) {
    // Regular files only: a FIFO or a device of that name would block the start.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto text = vk::paths::readWholeFile(path, kMaxLoaderIniBytes + 1);
    if (!text) return std::nullopt;
    return parseLoaderIni(*text, text->size() > kMaxLoaderIniBytes);
}

LoaderSettings applyIni(LoaderSettings settings, const IniValues& values) {
    if (values.ringIndex) settings.ringIndex = *values.ringIndex;
    if (values.typeLCD) settings.typeLCD = *values.typeLCD;
    if (values.langue) settings.langue = *values.langue;
    return settings;
}

bool writeLoaderIni(const fs::path& path, const LoaderSettings& settings) {
    // The shared writer: crash-safe, and the file keeps its mode, links and write protection.
    return vk::paths::writeFileAtomically(
        path, fmt::format("{}\n{}\n{}\n", settings.ringIndex, settings.typeLCD, settings.langue));
}

std::optional<int> parseImageCode(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    return inRange(parseInt(arguments.front()), 0, static_cast<int>(kCodeTable.size()) - 1);
}

std::optional<int> parseImageCode(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parseImageCode(arguments);
}

LoaderSettings applyImageCode(LoaderSettings settings, std::optional<int> code) {
    if (code && *code >= 0 && *code < static_cast<int>(kCodeTable.size())) {
        const auto& entry = kCodeTable[static_cast<std::size_t>(*code)];
        settings.ringIndex = entry.ringIndex;
        settings.typeLCD = entry.typeLCD;
    }
    return settings;
}

int ringValue(int ringIndex) {
    if (ringIndex < 0 || ringIndex >= kRingItemCount) return kRingValues[0];
    return kRingValues[static_cast<std::size_t>(ringIndex)];
}

int imageFor(int value, int typeLCD) {
    return value >= 0 && value <= 2 ? value * 2 + (typeLCD ? 1 : 0) : value;
}

RingView ringView(int ringIndex, int langue) {
    const int value = ringValue(ringIndex);
    std::string_view minutes = "25-30";
    if (value == 0)
        minutes = "4-5";
    else if (value == 9 || value == 12)
        minutes = "14-15";
    else if (value == 6)
        minutes = "8-10";
    return {value >= 0 && value <= 2, fmt::format("{} : {} min.", text(TextId::duree, langue), minutes),
            ringIndex};
}

LanguageView languageView(int langue) {
    return {langue, std::string(supportAddress(langue)), std::string(text(TextId::Quitter, langue))};
}

std::string versionText(double version) {
    return fmt::format("v{:.2f}", version);
}

} // namespace vk::loader
