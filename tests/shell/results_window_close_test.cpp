#include "files/trace_model.h"
#include "shell/windows_files/backing_files.h"
#include "shell/windows_files/window_close.h"

#include "platform/paths/paths.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace vk::shell;
namespace fs = std::filesystem;

namespace {

// The files of a folder, name -> contents.
std::map<std::string, std::string> listing(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path());
        std::string s;
        std::getline(in, s);
        files[e.path().filename().string()] = s;
    }
    return files;
}

void put(const fs::path& dir, std::string_view name, std::string_view contents) {
    std::ofstream(dir / name) << contents;
}

class WindowFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              fmt::format("vk-close-{}-{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                          ::getpid());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST(BackingFiles, OneSpellingInTheWorkingFolder) {
    EXPECT_EQ(backingFileName(0, 0), "____F00_.tmp");
    EXPECT_EQ(backingFileName(9, 4), "____F94_.tmp");
    EXPECT_EQ(backingFileName(10, 3), "____F103_.tmp");
    EXPECT_EQ(backingFileName(11, 0), "____F110_.tmp");
    EXPECT_EQ(backingFilePath(2, 1), vk::paths::workFolder() / "____F21_.tmp");
    EXPECT_EQ(traceClipboardPath(), vk::paths::workFolder() / "____F99_.tmp");
    // No backing file ever takes the clipboard's name.
    for (int w = 0; w < vk::files::kWindowCount; ++w)
        for (int t = 0; t < vk::files::kSlotCount; ++t)
            EXPECT_NE(backingFileName(w, t), traceClipboardFileName);
}

TEST(WindowClose, MovesOfTheLaterWindows) {
    EXPECT_EQ(windowMovesOnClose(1, 4), (std::vector<WindowMove>{{2, 1}, {3, 2}}));
    EXPECT_TRUE(windowMovesOnClose(3, 4).empty());
    EXPECT_TRUE(windowMovesOnClose(4, 4).empty());
    EXPECT_TRUE(windowMovesOnClose(-1, 4).empty());

    std::array<std::string, 12> titles{"G1", "G2", "G3", "G4"};
    closeWindowEntry(titles, 1, 4, std::string("free"));
    EXPECT_EQ(titles[0], "G1");
    EXPECT_EQ(titles[1], "G3");
    EXPECT_EQ(titles[2], "G4");
    EXPECT_EQ(titles[3], "free");
    closeWindowEntry(titles, 2, 3, std::string("free"));
    EXPECT_EQ(titles[1], "G3");
    EXPECT_EQ(titles[2], "free");
}

TEST(WindowClose, StepsForTheMiddleWindow) {
    const fs::path d = "/w";
    const auto steps = backingFileStepsOnClose(d, 1, 3);
    ASSERT_EQ(steps.size(), 10u);
    for (int t = 0; t < vk::files::kSlotCount; ++t) {
        EXPECT_EQ(steps[t], (BackingFileStep{BackingFileStep::Kind::Remove, {}, d / backingFileName(1, t)}));
        EXPECT_EQ(steps[5 + t], (BackingFileStep{BackingFileStep::Kind::MoveOrClear,
                                                 d / backingFileName(2, t), d / backingFileName(1, t)}));
    }
    EXPECT_TRUE(backingFileStepsOnClose(d, 3, 3).empty());
}

TEST_F(WindowFiles, ClosingWindowNineKeepsTheClipboard) {
    put(dir, "____F99_.tmp", "clipboard");
    for (int t = 0; t < vk::files::kSlotCount; ++t)
        put(dir, backingFileName(9, t), fmt::format("w9s{}", t));
    put(dir, backingFileName(10, 0), "w10s0");
    put(dir, backingFileName(11, 2), "w11s2");
    put(dir, backingFileName(8, 1), "w8s1");

    applyBackingFileSteps(backingFileStepsOnClose(dir, 9, 12));

    EXPECT_EQ(listing(dir), (std::map<std::string, std::string>{{"____F99_.tmp", "clipboard"},
                                                                {"____F81_.tmp", "w8s1"},
                                                                {"____F90_.tmp", "w10s0"},
                                                                {"____F102_.tmp", "w11s2"}}));
}

TEST_F(WindowFiles, LaterWindowsKeepTheirOwnFilesAfterAClose) {
    // Window 0 has slots 0 and 2, window 1 (closing) slots 0 and 1, window 2 slot 1, window 3 slot 0.
    put(dir, backingFileName(0, 0), "w0s0");
    put(dir, backingFileName(0, 2), "w0s2");
    put(dir, backingFileName(1, 0), "w1s0");
    put(dir, backingFileName(1, 1), "w1s1");
    put(dir, backingFileName(2, 1), "w2s1");
    put(dir, backingFileName(2, 4), "w2s4");
    put(dir, backingFileName(3, 0), "w3s0");

    applyBackingFileSteps(backingFileStepsOnClose(dir, 1, 4));

    EXPECT_EQ(listing(dir), (std::map<std::string, std::string>{{"____F00_.tmp", "w0s0"},
                                                                {"____F02_.tmp", "w0s2"},
                                                                {"____F11_.tmp", "w2s1"},
                                                                {"____F14_.tmp", "w2s4"},
                                                                {"____F20_.tmp", "w3s0"}}));
}

TEST_F(WindowFiles, MoveWithoutSourceClearsTheTarget) {
    // A file left where the moved window has none must not pass for that window's trace.
    put(dir, backingFileName(1, 3), "left over");
    put(dir, backingFileName(2, 0), "w2s0");
    applyBackingFileSteps(
        {{BackingFileStep::Kind::MoveOrClear, dir / backingFileName(2, 3), dir / backingFileName(1, 3)},
         {BackingFileStep::Kind::MoveOrClear, dir / backingFileName(2, 0), dir / backingFileName(1, 0)}});
    EXPECT_EQ(listing(dir), (std::map<std::string, std::string>{{"____F10_.tmp", "w2s0"}}));
}
