#include "platform/paths/paths.h"

#include <cstdlib>
#include <mutex>
#include <random>
#include <system_error>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/text/nocase.h"

namespace vk::paths {

namespace {
std::mutex mutex;
fs::path programDir;
fs::path workDir;

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
} // namespace

void setProgramFolder(const fs::path& folder) {
    std::lock_guard lock(mutex);
    programDir = folder;
}

fs::path programFolder() {
    std::lock_guard lock(mutex);
    if (programDir.empty()) {
        std::error_code ec;
        auto exe = fs::read_symlink("/proc/self/exe", ec);
        programDir = ec ? fs::current_path() : exe.parent_path();
    }
    return programDir;
}

fs::path userFolder() {
    fs::path dir;
    if (auto home = envOr("VKDORAN_HOME"); !home.empty()) {
        dir = home;
    } else if (auto xdg = envOr("XDG_CONFIG_HOME"); !xdg.empty()) {
        dir = fs::path(xdg) / "vkdoran";
    } else {
        auto h = envOr("HOME");
        dir = fs::path(h.empty() ? "/tmp" : h) / ".config" / "vkdoran";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

fs::path workFolder() {
    std::lock_guard lock(mutex);
    if (workDir.empty() || !fs::exists(workDir)) {
        auto base = fs::temp_directory_path();
        std::random_device rd;
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto candidate = base / fmt::format("vkdoran-{}-{:08x}", ::getpid(), rd());
            std::error_code ec;
            if (fs::create_directory(candidate, ec)) {
                fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, ec);
                workDir = candidate;
                break;
            }
        }
    }
    return workDir;
}

void removeWorkFolder() {
    std::lock_guard lock(mutex);
    if (!workDir.empty()) {
        std::error_code ec;
        fs::remove_all(workDir, ec);
        workDir.clear();
    }
}

std::string extensionLower(const fs::path& p) {
    return text::toLowerAscii(fromStoredPath(p.string()).filename().extension().string());
}

bool hasExtension(const fs::path& p, std::string_view extWithDot) {
    return text::equalsNoCase(extensionLower(p), extWithDot);
}

fs::path fromStoredPath(std::string_view stored) {
    std::string s(stored);
    for (auto& c : s)
        if (c == '\\') c = '/';
    return fs::path(s);
}

std::optional<std::string> sanitizeFileName(std::string_view name, std::size_t maxLength) {
    // Keep only what follows the last separator of either kind.
    auto cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name = name.substr(cut + 1);
    std::string out;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == ':') continue;
        out.push_back(c);
    }
    // Trim surrounding blanks; refuse names that are only dots.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    if (out.size() > maxLength) out.resize(maxLength);
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) return std::nullopt;
    return out;
}

} // namespace vk::paths
