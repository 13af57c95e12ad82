#pragma once
// Where the program's files live:
//  - the program folder: read-only files shipped beside the executable;
//  - the per-user folder: files the program writes ($VKDORAN_HOME, else $XDG_CONFIG_HOME/vkdoran,
//    else ~/.config/vkdoran);
//  - a private per-run working folder (mode 0700) for hidden working files, removed at exit.
#include <filesystem>
#include <optional>
#include <string>

namespace vk::paths {

namespace fs = std::filesystem;

// The folder of the running executable (set once from main; falls back to /proc/self/exe).
fs::path programFolder();
void setProgramFolder(const fs::path& folder);

// The per-user folder, created on first use.
fs::path userFolder();

// The private working folder of this run, created on first use (mode 0700).
fs::path workFolder();
// Removes the working folder and everything in it; the next workFolder() makes a new one.
void removeWorkFolder();

// Removes the working folder when it goes out of scope (hold one in main).
class WorkFolderGuard {
public:
    WorkFolderGuard() = default;
    ~WorkFolderGuard() { removeWorkFolder(); }
    WorkFolderGuard(const WorkFolderGuard&) = delete;
    WorkFolderGuard& operator=(const WorkFolderGuard&) = delete;
};

// File-name rules: the extension of the file name only (never of a folder), compared without
// regard to case; old entries may use '\\' as the separator.
std::string extensionLower(const fs::path& p);
bool hasExtension(const fs::path& p, std::string_view extWithDot);
fs::path fromStoredPath(std::string_view stored);

// The one sanitiser for names that come from outside (instrument listings, files): base name
// only, no separators, no "..", no control characters, at most maxLength bytes. nullopt when
// nothing usable is left.
std::optional<std::string> sanitizeFileName(std::string_view name, std::size_t maxLength = 128);

} // namespace vk::paths
