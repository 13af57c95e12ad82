// Port listing and the instructions document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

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

// The loader reaches widgets only through the UI façade: no widget header, no cast of a façade
// control to its widget.
TEST(PlatformGlue, QtStaysBehindTheFacade) {
    const std::set<std::string> allowed{"QProcess", "QString", "QStringList"};
    const std::regex qtInclude(R"(#include\s*<(Q\w*)>)");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VKDORAN_SOURCE_DIR) / "src/loader")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        const auto name = entry.path().filename().string();
        EXPECT_EQ(source.find("controlWidget"), std::string::npos) << name;
        EXPECT_EQ(source.find("qobject_cast"), std::string::npos) << name;
        for (std::sregex_iterator it(source.begin(), source.end(), qtInclude), end; it != end; ++it)
            EXPECT_TRUE(allowed.count((*it)[1].str())) << name << " includes " << (*it)[1].str();
    }
    EXPECT_GT(files, 10);
}

} // namespace
} // namespace vk::loader
