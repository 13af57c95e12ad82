// Port listing and the instructions document.
#include <gtest/gtest.h>

#include <cstdlib>

#include "loader/instructions_launcher.h"
#include "loader/port_discovery.h"

namespace vk::loader {
namespace {

TEST(PortDiscovery, ExtraDevicesComeAfterTheSystemPorts) {
    auto ports = listPorts({"/tmp/sim dir/loader", ""});
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.back().path, "/tmp/sim dir/loader");
    EXPECT_EQ(ports.back().name, "loader");
    EXPECT_LE(listPorts(std::vector<std::string>(200, "/dev/x")).size(), kMaxPorts);

    ::setenv("VKDORAN_LOADER_PORTS", "/tmp/a::/tmp/b", 1);
    EXPECT_EQ(extraPortsFromEnvironment(), (std::vector<std::string>{"/tmp/a", "/tmp/b"}));
    ::unsetenv("VKDORAN_LOADER_PORTS");
    EXPECT_TRUE(extraPortsFromEnvironment().empty());
}

TEST(Instructions, OpenedWithAnArgumentVector) {
    std::vector<std::string> seen;
    ScopedLauncher scoped([&](const std::vector<std::string>& argv) {
        seen = argv;
        return true;
    });
    EXPECT_TRUE(openInstructions());
    EXPECT_EQ(seen, (std::vector<std::string>{"xdg-open", instructionsPath().string()}));
    EXPECT_EQ(instructionsPath().filename(), "Instructions.pdf");
}

} // namespace
} // namespace vk::loader
