#include "platform/link/serial_ports.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace vk::link {

namespace {

std::mutex tableMutex;
std::map<int, std::string>& table() {
    static std::map<int, std::string> t;
    return t;
}

bool acceptablePath(std::string_view path) {
    return path.rfind("/dev/", 0) == 0 && path.size() > 5 && path.find("..") == std::string_view::npos;
}

std::optional<int> toNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// The environment's table, read at each use so a change takes effect at the next open.
std::map<int, std::string> environmentTable() {
    std::map<int, std::string> result;
    const char* env = std::getenv("VKDORAN_ASRL_PORTS");
    if (!env) return result;
    std::string_view rest(env);
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const auto entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        const auto n = toNumber(entry.substr(0, eq));
        const auto path = entry.substr(eq + 1);
        if (n && acceptablePath(path)) result.emplace(*n, std::string(path));
    }
    return result;
}

std::map<int, std::string> overrides() {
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
