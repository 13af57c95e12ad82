// Command line, loader.ini, model ring and language switch.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "loader/loader_settings.h"
#include "loader/loader_state.h"
#include "loader/loader_texts.h"
#include "loader_fixtures.h"

namespace vk::loader {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::writeFile;

// The peak resident size of this process (VmHWM), in kB.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct CodeCase {
    std::vector<std::string> argv;
    int ring;
    int lcd;
};

// loader.ini says ring 2, display type 0, German; the command line wins for codes 0 to 12 only.
TEST(LoaderCommandLine, CodeTableOverLoaderIni) {
    const std::vector<CodeCase> cases{
        {{"0"}, 0, 0},   {{"1"}, 0, 1},   {{"2"}, 1, 0},   {{"3"}, 1, 1},   {{"4"}, 4, 0},
        {{"5"}, 4, 1},   {{"6"}, 3, 1},   {{"7"}, 7, 1},   {{"8"}, 5, 1},   {{"9"}, 6, 1},
        {{"10"}, 10, 1}, {{"11"}, 11, 1}, {{"12"}, 12, 1}, {{"13"}, 2, 0},  {{}, 2, 0},
        {{"-1"}, 2, 0},  {{"7x"}, 2, 0},  {{"abc"}, 2, 0}, {{" 9 "}, 6, 1},
    };
    TempDir dir;
    writeFile(dir / "loader.ini", "2\n0\n2\n");
    for (const auto& c : cases) {
        auto values = readLoaderIni(dir / "loader.ini");
        ASSERT_TRUE(values);
        auto settings = applyImageCode(applyIni({}, *values), parseImageCode(c.argv));
        const std::string label = c.argv.empty() ? "none" : c.argv.front();
        EXPECT_EQ(settings.ringIndex, c.ring) << label;
        EXPECT_EQ(settings.typeLCD, c.lcd) << label;
        EXPECT_EQ(settings.langue, 2) << label;
    }
}

TEST(LoaderCommandLine, OnlyTheFirstArgumentCounts) {
    const char* argv[] = {"loader", "11", "3"};
    EXPECT_EQ(parseImageCode(3, argv), 11);
    const char* none[] = {"loader"};
    EXPECT_EQ(parseImageCode(1, none), std::nullopt);
}

TEST(LoaderIni, ReadsLfAndCrlfAndStopsAtTheFirstBadValue) {
    struct Case {
        std::string file;
        LoaderSettings expected; // over defaults {0, 0, 0}
    };
    const std::vector<Case> cases{
        {"7\n1\n3\n", {7, 1, 3}},
        {"7\r\n1\r\n4\r\n", {7, 1, 4}},
        {"12\n0\n1", {12, 0, 1}},
        {"13\n1\n3\n", {0, 0, 0}},
        {"5\n2\n3\n", {5, 0, 0}},
        {"5\n1\n5\n", {5, 1, 0}},
        {"5\n1\n-1\n", {5, 1, 0}},
        {"x\n1\n3\n", {0, 0, 0}},
        {"", {0, 0, 0}},
        // A line longer than the read limit is not read to its end: it counts as missing.
        {"5" + std::string(kMaxLoaderIniBytes, ' ') + "\n1\n2\n", {0, 0, 0}},
        {"5\n1" + std::string(kMaxLoaderIniBytes, ' ') + "\n2\n", {5, 0, 0}},
        {"5\n1\n2\n" + std::string(kMaxLoaderIniBytes, 'x'), {5, 1, 2}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeFile(dir / "loader.ini", c.file);
        auto values = readLoaderIni(dir / "loader.ini");
        ASSERT_TRUE(values);
        auto s = applyIni({}, *values);
        EXPECT_EQ(s.ringIndex, c.expected.ringIndex) << c.file;
        EXPECT_EQ(s.typeLCD, c.expected.typeLCD) << c.file;
        EXPECT_EQ(s.langue, c.expected.langue) << c.file;
    }
    EXPECT_FALSE(readLoaderIni(dir / "missing.ini"));
}

// Only regular files are read, and only their beginning: a FIFO must not block the start, a huge
// file without a line end must not be loaded.
TEST(LoaderIni, OnlyTheBeginningOfARegularFileIsRead) {
    TempDir dir;
    const auto fifo = dir / "loader.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [&] { return readLoaderIni(fifo); });
    if (reading.wait_for(3s) != std::future_status::ready) {
        // Let the blocked reader go: open the other end and close it.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        FAIL() << "reading a FIFO named loader.ini blocked";
    }
    EXPECT_FALSE(reading.get());
    std::filesystem::remove(fifo);
    std::filesystem::create_directory(fifo);
    EXPECT_FALSE(readLoaderIni(fifo));
    std::filesystem::remove(fifo);

    // 512 MB without a line end (a sparse file): the peak memory hardly moves.
    {
        std::ofstream out(fifo, std::ios::binary);
        out << "1";
    }
    std::filesystem::resize_file(fifo, 512u << 20);
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5" << std::flush; // resets the peak resident size
    if (!clearRefs) GTEST_SKIP() << "the peak resident size cannot be reset here";
    const auto before = peakResidentKb();
    const auto values = readLoaderIni(fifo);
    ASSERT_TRUE(values);
    EXPECT_FALSE(values->ringIndex);
    EXPECT_LT(peakResidentKb() - before, 64 * 1024);
}

TEST(LoaderIni, WritesThreeLinesAndReadsThemBack) {
    TempDir dir;
    ASSERT_TRUE(writeLoaderIni(dir / "loader.ini", {11, 1, 4}));
    EXPECT_EQ(test::readFile(dir / "loader.ini"), "11\n1\n4\n");
    auto values = readLoaderIni(dir / "loader.ini");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->ringIndex, 11);
    EXPECT_EQ(values->typeLCD, 1);
    EXPECT_EQ(values->langue, 4);
    EXPECT_FALSE(writeLoaderIni(dir / "no-such-folder" / "loader.ini", {}));

    // The file keeps what the user gave it: its mode, a symbolic link to it, its write protection.
    namespace fs = std::filesystem;
    fs::permissions(dir / "loader.ini", fs::perms(0640));
    fs::create_symlink(dir / "loader.ini", dir / "link.ini");
    ASSERT_TRUE(writeLoaderIni(dir / "link.ini", {3, 0, 1}));
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(test::readFile(dir / "loader.ini"), "3\n0\n1\n");
    EXPECT_EQ(fs::status(dir / "loader.ini").permissions() & fs::perms::all, fs::perms(0640));
    fs::permissions(dir / "loader.ini", fs::perms(0444));
    EXPECT_FALSE(writeLoaderIni(dir / "loader.ini", {5, 1, 2}));
    EXPECT_EQ(test::readFile(dir / "loader.ini"), "3\n0\n1\n");
}

TEST(LoaderStartup, IniCommandLineAndContainer) {
    TempDir dir;
    writeFile(dir / "loader.ini", "1\n0\n2\n");
    writeFile(dir / "vers.dv", test::containerBytes(test::smallContainer()));
    LoaderState state;
    auto startup = loaderStartup(state, {}, 7, dir / "loader.ini", dir / "vers.dv");
    EXPECT_FALSE(startup.error);
    EXPECT_TRUE(startup.iniRead);
    EXPECT_EQ(startup.settings.ringIndex, 7);
    EXPECT_EQ(startup.settings.typeLCD, 1);
    EXPECT_EQ(startup.settings.langue, 2);
    EXPECT_DOUBLE_EQ(state.vers[3], 3.05);
    EXPECT_EQ(state.taille[12], 112);

    // No loader.ini: the panel's defaults and French.
    auto fresh = loaderStartup(state, {3, 1, 0}, std::nullopt, dir / "none.ini", dir / "vers.dv");
    EXPECT_FALSE(fresh.iniRead);
    EXPECT_EQ(fresh.settings.ringIndex, 3);
    EXPECT_EQ(fresh.settings.langue, 0);

    EXPECT_EQ(loaderStartup(state, {}, 13, dir / "loader.ini", dir / "none.dv").error, TextId::FichierDV);
    writeFile(dir / "bad.dv", "1.0 2 3\n");
    EXPECT_EQ(loaderStartup(state, {}, 13, dir / "loader.ini", dir / "bad.dv").error,
              TextId::MauvaisFichierDV);
}

TEST(ModelRing, ValuesFollowTheImageAndCommandTables) {
    // Every command-line code lands on the ring index whose value selects that very image.
    for (int code = 0; code <= 12; ++code) {
        auto s = applyImageCode({}, code);
        EXPECT_EQ(imageFor(ringValue(s.ringIndex), s.typeLCD), code) << code;
    }
    EXPECT_EQ(imageFor(2, 1), 5);
    EXPECT_EQ(imageFor(9, 0), 9);
    EXPECT_EQ(imageFor(9, 1), 9);
}

TEST(ModelRing, SwitchDurationAndPhoto) {
    struct Case {
        int ringIndex;
        bool switchVisible;
        std::string duration;
    };
    const std::vector<Case> cases{
        {0, true, "Duration : 4-5 min."},     {1, true, "Duration : 25-30 min."},
        {4, true, "Duration : 25-30 min."},   {3, false, "Duration : 8-10 min."},
        {6, false, "Duration : 14-15 min."},  {12, false, "Duration : 14-15 min."},
        {11, false, "Duration : 25-30 min."}, {7, false, "Duration : 25-30 min."},
    };
    for (const auto& c : cases) {
        auto view = ringView(c.ringIndex, 1);
        EXPECT_EQ(view.displaySwitchVisible, c.switchVisible) << c.ringIndex;
        EXPECT_EQ(view.durationText, c.duration) << c.ringIndex;
        EXPECT_EQ(view.photo, c.ringIndex);
    }
    EXPECT_EQ(ringView(0, 0).durationText, "Durée : 4-5 min.");
}

TEST(LanguageSwitch, QuitLabelAndSupportAddress) {
    auto german = languageView(2);
    EXPECT_EQ(german.quitLabel, "__Beenden");
    EXPECT_EQ(german.activeButton, 2);
    EXPECT_EQ(german.supportAddress, languageView(1).supportAddress);
    EXPECT_NE(german.supportAddress, languageView(0).supportAddress);
    EXPECT_EQ(languageView(1).quitLabel, "__Quit");
    EXPECT_EQ(languageView(0).quitLabel, "__Quitter");
}

} // namespace
} // namespace vk::loader
