/*
 * Turns key=value text into FtpSettings and back, and decides which settings apply at load.
 * Parsing starts from the struct's defaults and overwrites a field only with a value that passes
 * its check, so it has no error result. Loading either writes a new file of defaults or parses the
 * existing one, and falls back to the defaults when it gets no text.
 */
#include "instrument/ftp/ftp_settings.h"

#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"

#include <charconv>
#include <fmt/format.h>
#include <system_error>

namespace vk::instrument::ftp {

namespace {

constexpr std::size_t kMaxSettingsBytes = 4096;
constexpr std::size_t kMaxLoginLength = 64;
constexpr std::uint32_t kMaxIdleTimeoutSeconds = 7 * 24 * 3600;

// The number must use up the whole value: "300s" stops at the "s" and is refused, as is 65536 for
// the 16-bit port. `out` changes only on success.
template <typename T> bool parseNumber(std::string_view text, T& out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool printableLogin(std::string_view login) {
    if (login.empty() || login.size() > kMaxLoginLength) return false;
    for (const char c : login)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F || c == '"')
            return false;
    return true;
}

} // namespace

FtpSettings parseFtpSettings(std::string_view text) {
    FtpSettings s;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        // Without a final newline `end` is npos, and npos + 1 wraps to 0, which would remove
        // nothing and loop for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const auto key = line.substr(0, eq);
        const auto value = line.substr(eq + 1);
        if (key == "login") {
            if (printableLogin(value)) s.login = std::string(value);
        } else if (key == "port") {
            std::uint16_t port = 0;
            if (parseNumber(value, port)) s.port = port;
        } else if (key == "storeLimit") {
            std::uint64_t limit = 0;
            if (parseNumber(value, limit) && limit > 0) s.storeLimit = limit;
        } else if (key == "idleTimeout") {
            std::uint32_t seconds = 0;
            if (parseNumber(value, seconds) && seconds > 0 && seconds <= kMaxIdleTimeoutSeconds)
                s.idleTimeoutSeconds = seconds;
        }
    }
    return s;
}

// The keys must match those parseFtpSettings compares. The two data connection timeouts are not
// written, so a reload gives their defaults.
std::string formatFtpSettings(const FtpSettings& s) {
    return fmt::format("login={}\nport={}\nstoreLimit={}\nidleTimeout={}\n", s.login, s.port, s.storeLimit,
                       s.idleTimeoutSeconds);
}

std::filesystem::path ftpSettingsPath() {
    return paths::userFolder() / "ftpserver.ini";
}

FtpSettings loadFtpSettings() {
    const auto file = ftpSettingsPath();
    std::error_code ec;
    // symlink_status looks at a link itself, so a dangling link counts as present: it is left
    // alone and the defaults are returned.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        const FtpSettings defaults;
        paths::writeFileAtomically(file, formatFtpSettings(defaults));
        return defaults;
    }
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    const auto text = paths::readWholeFile(file, kMaxSettingsBytes);
    return text ? parseFtpSettings(*text) : FtpSettings{};
}

} // namespace vk::instrument::ftp
