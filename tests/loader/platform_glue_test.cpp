// Port listing and the instructions document.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The Qt headers a source includes ("#include <QName>"). Scanned by hand: GCC 12 raises false
// maybe-uninitialized warnings inside <regex> in sanitizer builds.
std::vector<std::string> qtIncludes(const std::string& source) {
    std::vector<std::string> found;
    std::istringstream lines(source);
    std::string line;
    const std::string directive = "#include";
    while (std::getline(lines, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, directive.size(), directive) != 0) continue;
        i = line.find_first_not_of(" \t", i + directive.size());
        if (i == std::string::npos || line[i] != '<' || i + 1 >= line.size() || line[i + 1] != 'Q') continue;
        std::size_t end = i + 1;
        while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
            ++end;
        if (end < line.size() && line[end] == '>') found.push_back(line.substr(i + 1, end - i - 1));
    }
    return found;
}

// The loader reaches widgets only through the UI façade: no widget header, no cast of a façade
// control to its widget.
TEST(PlatformGlue, QtStaysBehindTheFacade) {
    const std::set<std::string> allowed{"QProcess", "QString", "QStringList"};
    int files = 0;
    int qtSeen = 0; // the scan does find the Qt headers the loader may use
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
        for (const auto& header : qtIncludes(source)) {
            ++qtSeen;
            EXPECT_TRUE(allowed.count(header)) << name << " includes " << header;
        }
    }
    EXPECT_GT(files, 10);
    EXPECT_GT(qtSeen, 0);
}

} // namespace
} // namespace vk::loader
