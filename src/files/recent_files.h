#pragma once
// The recent-file list `nom`: 8 entries, newest first, each "__<n> <path>" with n its position
// (1 to 8). An entry of 5 characters or fewer is empty.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vk::files {

inline constexpr int kRecentCount = 8;
using RecentFiles = std::array<std::string, kRecentCount>;

bool isEmptyRecentEntry(std::string_view entry);
// The path of an entry: everything from its fifth character (after "__n ").
std::string_view recentEntryPath(std::string_view entry);

// Puts path at the top of the list: a matching entry (path compared without regard to case)
// moves up, otherwise the last entry drops out; the entries above move down one place and are
// renumbered.
void pushRecentFile(RecentFiles& nom, std::string_view path);

// The items of the File tab's recent-file ring: every non-empty entry, labelled with its text
// and valued with its index.
struct RecentRingItem {
    std::string label;
    int value = 0;
    bool operator==(const RecentRingItem&) const = default;
};
std::vector<RecentRingItem> recentRingItems(const RecentFiles& nom);

} // namespace vk::files
