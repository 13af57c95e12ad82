#include "platform/link/serial_ports.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace vk::link {

namespace {

std::mutex tableMutex;
std::map<int, std::string>& table() {
    static std::map<int, std::string> t;
    return t;
}

// Why an entry's path cannot name a serial port, or nothing when it can: an absolute path that is
// a character device (through links), or that does not exist yet (opening it then fails).
std::optional<std::string_view> pathRefusal(const std::string& path) {
    if (path.empty() || path.front() != '/') return "not an absolute path";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISCHR(st.st_mode)) return "not a character device";
    return std::nullopt;
}

// Says once per entry, on standard error, that an entry is not used.
void sayRefused(std::string_view entry, std::string_view why) {
    static std::mutex m;
    static std::set<std::string, std::less<>> said;
    std::lock_guard lock(m);
    if (!said.emplace(entry).second) return;
    std::cerr << "vkdoran: VKDORAN_ASRL_PORTS: " << entry << " is not used (" << why << ")" << std::endl;
}

std::optional<int> toNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// The environment's table, read at each use so a change takes effect at the next open. A number
// whose entry is refused maps to no device (never to the numbered rule's port).
std::map<int, std::optional<std::string>> environmentTable() {
    std::map<int, std::optional<std::string>> result;
    const char* env = std::getenv("VKDORAN_ASRL_PORTS");
    if (!env) return result;
    std::string_view rest(env);
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const auto entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (entry.empty()) continue;
        const auto eq = entry.find('=');
        const auto n = eq == std::string_view::npos ? std::nullopt : toNumber(entry.substr(0, eq));
        if (!n) {
            sayRefused(entry, "not <number>=<device path>");
            continue;
        }
        const std::string path(entry.substr(eq + 1));
        const auto refusal = pathRefusal(path);
        if (refusal) sayRefused(entry, *refusal);
        result.emplace(*n, refusal ? std::nullopt : std::optional<std::string>(path));
    }
    return result;
}

std::map<int, std::optional<std::string>> overrides() {
    auto all = environmentTable();
    std::lock_guard lock(tableMutex);
    for (const auto& [n, path] : table())
        all[n] = path;
    return all;
}

struct NumberedFamily {
    int first;
    int last;
    const char* stem;
    int offset; // device index = n - offset
};

constexpr NumberedFamily kFamilies[] = {
    {1, 99, "/dev/ttyS", 1},
    {100, 199, "/dev/ttyUSB", 100},
    {200, 299, "/dev/ttyACM", 200},
};

} // namespace

std::optional<std::string> serialDevicePath(int portNumber) {
    const auto table = overrides();
    if (const auto it = table.find(portNumber); it != table.end()) return it->second;
    for (const auto& f : kFamilies)
        if (portNumber >= f.first && portNumber <= f.last)
            return f.stem + std::to_string(portNumber - f.offset);
    return std::nullopt;
}

std::optional<int> serialPortNumber(const std::string& path) {
    for (const auto& [n, p] : overrides())
        if (p == path) return n;
    for (const auto& f : kFamilies) {
        const std::string_view stem(f.stem);
        if (path.rfind(stem, 0) != 0) continue;
        int index = 0;
        const auto digits = std::string_view(path).substr(stem.size());
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || index < 0)
            continue;
        if (digits.size() > 1 && digits[0] == '0') continue;
        const int n = index + f.offset;
        if (n <= f.last) return n;
    }
    return std::nullopt;
}

std::string serialResourceName(const std::string& path) {
    if (const auto n = serialPortNumber(path)) return "ASRL" + std::to_string(*n);
    return "ASRL" + path + "::INSTR";
}

void setSerialPortOverride(int portNumber, const std::string& path) {
    std::lock_guard lock(tableMutex);
    table()[portNumber] = path;
}

void clearSerialPortOverride(int portNumber) {
    std::lock_guard lock(tableMutex);
    table().erase(portNumber);
}

ScopedSerialPortOverride::ScopedSerialPortOverride(int portNumber, const std::string& path)
    : portNumber_(portNumber) {
    setSerialPortOverride(portNumber, path);
}

ScopedSerialPortOverride::~ScopedSerialPortOverride() {
    clearSerialPortOverride(portNumber_);
}

} // namespace vk::link
