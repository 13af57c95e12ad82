#include "files/recent_files.h"

#include <fmt/format.h>

namespace vk::files {

namespace {
constexpr std::size_t kPrefixChars = 4; // "__n "

char lowerAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAsciiChar(a[i]) != lowerAsciiChar(b[i])) return false;
    return true;
}

std::string entryFor(int number, std::string_view path) {
    return fmt::format("__{} {}", number, path);
}
} // namespace

bool isEmptyRecentEntry(std::string_view entry) {
    return entry.size() <= 5;
}

std::string_view recentEntryPath(std::string_view entry) {
    return entry.size() > kPrefixChars ? entry.substr(kPrefixChars) : std::string_view{};
}

void pushRecentFile(RecentFiles& nom, std::string_view path) {
    int found = kRecentCount - 1;
    for (int k = 0; k < kRecentCount; ++k) {
        if (sameIgnoringCase(recentEntryPath(nom[static_cast<std::size_t>(k)]), path)) {
            found = k;
            break;
        }
    }
    for (int k = found - 1; k >= 0; --k) {
        const auto& entry = nom[static_cast<std::size_t>(k)];
        if (!isEmptyRecentEntry(entry))
            nom[static_cast<std::size_t>(k + 1)] = entryFor(k + 2, recentEntryPath(entry));
    }
    nom[0] = entryFor(1, path);
}

std::vector<RecentRingItem> recentRingItems(const RecentFiles& nom) {
    std::vector<RecentRingItem> items;
    for (int k = 0; k < kRecentCount; ++k) {
        const auto& entry = nom[static_cast<std::size_t>(k)];
        if (!isEmptyRecentEntry(entry)) items.push_back({entry, k});
    }
    return items;
}

} // namespace vk::files
