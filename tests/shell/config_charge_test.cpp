// Start-up reading of the configuration: message 0 and defaults, the first-start language question,
// the main window's placement.
#include "config_temp_dir.h"
#include "shell/config/charge_config.h"
#include "shell/config/config_file.h"
#include "shell/config/config_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vk::shell::config;
using vk::test::ConfigTempDir;
using vk::test::slurp;
using vk::test::spit;

namespace {

// Records which hooks ran, in order, and what they were given.
struct Shell {
    std::vector<std::string> log;
    std::vector<int> errors;
    std::vector<MainGeometry> placed;
    std::vector<int> languagesApplied;
    MainGeometry window{60, 70, 739, 1000, 0}; // as the resource file sizes MainPanel
    int answer = 0;                            // the language button chosen (0 French ... 4 Italian)
    ConfigData applied;                        // as applySettings got it
    ConfigData finished;                       // as firstStartDone got it

    ChargeConfigHooks hooks() {
        ChargeConfigHooks h;
        h.runTimeDefaults = [this] { log.push_back("defaults"); };
        h.currentMainGeometry = [this] { return window; };
        h.showError = [this](int n) {
            log.push_back("error");
            errors.push_back(n);
        };
        h.placeMainWindow = [this](const MainGeometry& g) {
            log.push_back("place");
            placed.push_back(g);
            window = g;
        };
        h.applySettings = [this](const ConfigData& d) {
            log.push_back("apply");
            applied = d;
        };
        h.showDisconnected = [this] { log.push_back("disconnected"); };
        h.sessionDefaults = [this] { log.push_back("session"); };
        h.askLanguage = [this] {
            log.push_back("ask");
            return answer;
        };
        h.applyLanguage = [this](int l) {
            log.push_back("language");
            languagesApplied.push_back(l);
        };
        h.firstStartDone = [this](const ConfigData& d) {
            log.push_back("done");
            finished = d;
        };
        return h;
    }
};

std::string lineOf(const std::string& text, int number) {
    return std::string(splitLines(text).at(static_cast<std::size_t>(number - 1)));
}

struct Paths {
    ConfigTempDir dir;
    ChargeConfigPaths paths{dir.path() / "vkdoran.ini", dir.path() / "program", "/home/u/.config/vkdoran"};
};

} // namespace

TEST(ConfigCharge, FirstStartWithoutFile) {
    Paths p;
    Shell shell;
    shell.answer = 2; // German
    ConfigData data;
    data.nom[0] = "__1 /kept.trc";
    const auto result = ChargeConfig(data, p.paths, shell.hooks());

    EXPECT_EQ(result.status, ReadStatus::Unreadable);
    EXPECT_TRUE(result.firstStart);
    EXPECT_FALSE(result.writeFailed);
    EXPECT_EQ(shell.errors, std::vector<int>{0});
    EXPECT_EQ(shell.log, (std::vector<std::string>{"defaults", "error", "place", "apply", "disconnected",
                                                   "session", "ask", "language", "done"}));
    // The main window keeps the geometry it had, which is what the file stores.
    ASSERT_EQ(shell.placed.size(), 1u);
    EXPECT_EQ(shell.placed[0], (MainGeometry{60, 70, 739, 1000, 0}));
    EXPECT_EQ(shell.applied.langue, 1); // the defaults are applied before the question
    EXPECT_EQ(shell.applied.saveOnExit, 1);
    EXPECT_EQ(shell.finished.premInstall, 1);
    EXPECT_EQ(shell.finished.langue, 2);
    EXPECT_EQ(shell.finished.excelFolder, "/home/u/.config/vkdoran");
    EXPECT_EQ(shell.languagesApplied, std::vector<int>{2});

    EXPECT_EQ(data.premInstall, 1);
    EXPECT_EQ(data.langue, 2);
    EXPECT_EQ(data.nom[0], "__1 /kept.trc");
    const std::string file = slurp(p.paths.file);
    EXPECT_EQ(lineOf(file, 1), "1 1");
    EXPECT_EQ(lineOf(file, 2), "/home/u/.config/vkdoran");
    EXPECT_EQ(lineOf(file, 13), "2 0");
    EXPECT_EQ(lineOf(file, 19), "60");
    EXPECT_EQ(lineOf(file, 22), "1000");
    EXPECT_EQ(lineOf(file, 278), "__1 /kept.trc");

    // The next start reads that file and asks nothing.
    Shell second;
    ConfigData again;
    const auto next = ChargeConfig(again, p.paths, second.hooks());
    EXPECT_EQ(next.status, ReadStatus::Valid);
    EXPECT_FALSE(next.firstStart);
    EXPECT_TRUE(second.errors.empty());
    EXPECT_EQ(second.log,
              (std::vector<std::string>{"defaults", "place", "apply", "disconnected", "session"}));
    EXPECT_EQ(again.langue, 2);
    EXPECT_EQ(second.placed.at(0), (MainGeometry{60, 70, 739, 1000, 0}));
    EXPECT_EQ(slurp(p.paths.file), file); // a valid file is not rewritten at start
}

TEST(ConfigCharge, UnreadableFileGivesMessageZeroAndDefaults) {
    Paths p;
    spit(p.paths.file, "1 1\n/x\n1\n2\n3\n"); // stops before line 13
    Shell shell;
    shell.answer = 0;
    ConfigData data;
    data.TabCol[5] = 99; // the palette keeps what it holds
    data.color[0] = 1;
    data.langue = 4;
    const auto result = ChargeConfig(data, p.paths, shell.hooks());

    EXPECT_EQ(result.status, ReadStatus::Short);
    EXPECT_EQ(shell.errors, std::vector<int>{0});
    EXPECT_EQ(shell.applied.color[0], 0xFF0000);
    EXPECT_EQ(shell.applied.langue, 1);
    EXPECT_EQ(shell.applied.TabCol[5], 99);
    EXPECT_EQ(shell.placed.at(0), (MainGeometry{60, 70, 739, 1000, 0})); // never 0 x 0 at (0, 0)
    // Defaults have premInstall 0, so the language is asked, once.
    EXPECT_EQ(std::count(shell.log.begin(), shell.log.end(), "ask"), 1);
    const std::string file = slurp(p.paths.file);
    EXPECT_EQ(splitLines(file).size(), 285u);
    EXPECT_EQ(lineOf(file, 1), "1 1");
    EXPECT_EQ(lineOf(file, 3), "16711680");
    EXPECT_EQ(lineOf(file, 13), "0 0");
    EXPECT_EQ(lineOf(file, 30), "99"); // palette entry 5
}

TEST(ConfigCharge, StoredWindowAndValuesAreApplied) {
    Paths p;
    ConfigData stored = defaultConfig("/w");
    stored.premInstall = 1;
    stored.langue = 0;
    stored.main = {0, 0, 800, 1200, 3}; // maximised: the file stores 30, 10, 400, 610 and 3
    stored.nom[1] = "__2 /b.trc";
    ASSERT_TRUE(SauvegardeIni(p.paths.file, stored));

    Shell shell;
    ConfigData data;
    const auto result = ChargeConfig(data, p.paths, shell.hooks());
    EXPECT_EQ(result.status, ReadStatus::Valid);
    EXPECT_FALSE(result.firstStart);
    EXPECT_EQ(shell.placed.at(0), (MainGeometry{30, 10, 400, 610, 3}));
    EXPECT_EQ(shell.applied.langue, 0);
    EXPECT_EQ(shell.applied.nom[1], "__2 /b.trc");
    EXPECT_EQ(shell.applied.excelFolder, "/w");
}

TEST(ConfigCharge, LanguageAnswerOutOfRangeKeepsTheCurrentOne) {
    Paths p;
    Shell shell;
    shell.answer = 9;
    ConfigData data;
    ChargeConfig(data, p.paths, shell.hooks());
    EXPECT_EQ(data.langue, 1);
    EXPECT_EQ(shell.languagesApplied, std::vector<int>{1});
}

TEST(ConfigCharge, EmptyHooksAreSkipped) {
    Paths p;
    ConfigData data;
    const auto result = ChargeConfig(data, p.paths, ChargeConfigHooks{});
    EXPECT_TRUE(result.firstStart);
    EXPECT_EQ(data.premInstall, 1);
    EXPECT_TRUE(std::filesystem::exists(p.paths.file));
}

TEST(ConfigCharge, FirstStartRenamesTheDriverFiles) {
    Paths p;
    const auto folder = p.paths.programFolder / "driver USB" / "Pavona IV";
    std::filesystem::create_directories(folder);
    spit(folder / "linux.in", "a");
    spit(folder / "linux-cdc-acm.in", "b");
    spit(folder / "linux-cdc-acm.inf", "already");
    ConfigData data;
    ChargeConfig(data, p.paths, ChargeConfigHooks{});
    EXPECT_EQ(slurp(folder / "linux.inf"), "a");
    EXPECT_FALSE(std::filesystem::exists(folder / "linux.in"));
    EXPECT_EQ(slurp(folder / "linux-cdc-acm.inf"), "already"); // an existing name is left alone
    EXPECT_EQ(slurp(folder / "linux-cdc-acm.in"), "b");
}
