#pragma once
// The serial ports the loader listens on: those the system lists, then any device paths given
// (tests and simulators), at most 99 in all.
#include <string>
#include <vector>

#include "loader/serial_port.h"

namespace vk::loader {

inline constexpr std::size_t kMaxPorts = 99;

std::vector<PortCandidate> listPorts(const std::vector<std::string>& extraDevices = {});

// Device paths from VKDORAN_LOADER_PORTS (separated by ':'), for running against a simulator.
std::vector<std::string> extraPortsFromEnvironment();

} // namespace vk::loader
