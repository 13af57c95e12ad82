#include "platform/paths/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vk::paths;

TEST(Paths, ExtensionComesFromTheFileNameOnly) {
    struct Case {
        const char* path;
        const char* ext;
    };
    const Case cases[] = {
        {"/data/a.TRC", ".trc"}, {"/data/v1.2/trace", ""}, {"C:\\old.dir\\x.Rec", ".rec"},
        {"x.trc.cfg", ".cfg"},   {"/a.b/c.d/noext", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionLower(c.path), c.ext) << c.path;
    EXPECT_TRUE(hasExtension("/tmp/A.PnG", ".png"));
    EXPECT_FALSE(hasExtension("/tmp/x.png/file", ".png"));
}

TEST(Paths, SanitizerKeepsOnlyABaseName) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"TRACE1.TRC", "TRACE1.TRC"},
        {"../../etc/passwd", "passwd"},
        {"C:\\dir\\file.rec", "file.rec"},
        {"..", std::nullopt},
        {"a\x01\nb", "ab"},
        {"", std::nullopt},
        {"dir/", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizeFileName(c.in), c.out) << c.in;
    EXPECT_EQ(sanitizeFileName(std::string(300, 'x'))->size(), 128u);
}

TEST(Paths, UserFolderHonoursOverrideAndWorkFolderIsPrivate) {
    auto home = fs::temp_directory_path() / "vkdoran-paths-test";
    setenv("VKDORAN_HOME", home.c_str(), 1);
    EXPECT_EQ(userFolder(), home);
    EXPECT_TRUE(fs::is_directory(home));
    fs::remove_all(home);
    unsetenv("VKDORAN_HOME");

    auto work = workFolder();
    ASSERT_TRUE(fs::is_directory(work));
    EXPECT_EQ(fs::status(work).permissions() & fs::perms::all, fs::perms::owner_all);
    {
        WorkFolderGuard guard;
        std::ofstream(work / "____F01_.tmp") << "x";
    }
    EXPECT_FALSE(fs::exists(work));
}
