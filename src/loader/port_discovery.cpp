#include "loader/port_discovery.h"

#include <cstdlib>
#include <filesystem>

#include "platform/link/resource_manager.h"

namespace vk::loader {

std::vector<PortCandidate> listPorts(const std::vector<std::string>& extraDevices) {
    std::vector<PortCandidate> ports;
    for (const auto& info : vk::link::ResourceManager().serialPorts()) {
        if (ports.size() >= kMaxPorts) break;
        ports.push_back({std::filesystem::path(info.path).filename().string(), info.path});
    }
    for (const auto& device : extraDevices) {
        if (ports.size() >= kMaxPorts) break;
        if (device.empty()) continue;
        auto name = std::filesystem::path(device).filename().string();
        ports.push_back({name.empty() ? device : name, device});
    }
    return ports;
}

std::vector<std::string> extraPortsFromEnvironment() {
    std::vector<std::string> devices;
    const char* value = std::getenv("VKDORAN_LOADER_PORTS");
    if (!value) return devices;
    std::string all(value);
    std::size_t start = 0;
    while (start <= all.size()) {
        auto end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        if (end > start) devices.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return devices;
}

} // namespace vk::loader
