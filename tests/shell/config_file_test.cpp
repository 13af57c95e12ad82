// vkdoran.ini: byte-exact writer, tolerant reader, exit update, crash-safe rewrite.
#include "config_temp_dir.h"
#include "shell/config/config_file.h"
#include "shell/config/config_format.h"
#include "shell/config/config_text.h"
#include "shell/config/resource_syntax.h"

#include <gtest/gtest.h>
#include <string>

using namespace vk::shell::config;
using vk::test::ConfigTempDir;
using vk::test::slurp;
using vk::test::spit;

namespace {

// Lines 25 to 285 of a file whose palette is all zero and whose recent files are empty.
std::string emptyTail() {
    std::string s;
    for (int i = 0; i < 252; ++i)
        s += "0\n";
    s += "***\n";
    for (int i = 0; i < 8; ++i)
        s += "\n";
    return s;
}

// The file written from the defaults, by hand.
const std::string kDefaultHead = "0 1\n"
                                 "/home/u/.config/vkdoran\n"
                                 "16711680\n" // 0xFF0000
                                 "65280\n"    // 0x00FF00
                                 "255\n"      // 0x0000FF
                                 "16711935\n" // 0xFF00FF
                                 "153\n"      // 0x000099
                                 "12632256\n" // 0xC0C0C0
                                 "65535\n"    // 0x00FFFF
                                 "16763904\n" // 0xFFCC00
                                 "8421504\n"  // 0x808080
                                 "255\n"      // 0x0000FF
                                 "1 0\n"
                                 "1\n"
                                 "GPIB::1\n"
                                 "ASRL1\n"
                                 "TCPIP0::255.255.255.255::23::SOCKET\n"
                                 "USB\n"
                                 "40\n"
                                 "50\n"
                                 "739\n"
                                 "1000\n"
                                 "0\n"
                                 "0 0\n";

ConfigData defaults() {
    ConfigData d = defaultConfig("/home/u/.config/vkdoran");
    d.main = {40, 50, 739, 1000, 0};
    return d;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
    return s;
}

std::string configLineOf(const std::string& text, int number) {
    const auto lines = splitLines(text);
    return std::string(lines.at(static_cast<std::size_t>(number - 1)));
}

} // namespace

TEST(ConfigFile, DefaultsWrittenByteExact) {
    const std::string text = configText(defaults());
    EXPECT_EQ(text, kDefaultHead + emptyTail());
    EXPECT_EQ(splitLines(text).size(), 285u);
}

TEST(ConfigFile, RoundTripDefaultsThenChanges) {
    ConfigTempDir dir;
    const auto file = dir.path() / "vkdoran.ini";
    ASSERT_TRUE(SauvegardeIni(file, defaults()));
    EXPECT_EQ(slurp(file), kDefaultHead + emptyTail());

    ConfigData back;
    ASSERT_EQ(readConfigFile(file, back), ReadStatus::Valid);
    EXPECT_EQ(back, defaults());

    back.premInstall = 1;
    back.excelFolder = "/data/excel sheets";
    back.color[0] = 0x123456;
    back.color[9] = 0;
    back.langue = 3;
    back.FormatDate = 1;
    back.IdRessource = 2;
    back.ressource[1] = "ASRL5";
    back.ressource[2] = "TCPIP0::192.168.0.10::23::SOCKET";
    back.main = {12, 34, 560, 780, 0};
    back.Impress = {1, 2};
    for (int i = 0; i < 252; ++i)
        back.TabCol[static_cast<std::size_t>(i)] = i * 65793;
    back.nom[0] = "__1 /data/a b.trc";
    back.nom[1] = "__2 /data/run.rec";
    ASSERT_TRUE(SauvegardeIni(file, back));

    std::string expected = "1 1\n"
                           "/data/excel sheets\n"
                           "1193046\n65280\n255\n16711935\n153\n12632256\n65535\n16763904\n8421504\n0\n"
                           "3 1\n"
                           "2\n"
                           "GPIB::1\nASRL5\nTCPIP0::192.168.0.10::23::SOCKET\nUSB\n"
                           "12\n34\n560\n780\n0\n"
                           "1 2\n";
    for (int i = 0; i < 252; ++i)
        expected += std::to_string(i * 65793) + "\n";
    expected += "***\n__1 /data/a b.trc\n__2 /data/run.rec\n\n\n\n\n\n\n";
    EXPECT_EQ(slurp(file), expected);

    ConfigData again;
    ASSERT_EQ(readConfigFile(file, again), ReadStatus::Valid);
    EXPECT_EQ(again, back);
}

TEST(ConfigFile, ZoomedWindowStoresFixedGeometry) {
    ConfigData d = defaults();
    d.main = {5, 6, 900, 1200, 2};
    const std::string text = configText(d);
    for (auto [line, value] : {std::pair{19, "30"}, {20, "10"}, {21, "400"}, {22, "610"}, {23, "2"}})
        EXPECT_EQ(configLineOf(text, line), value) << line;

    ConfigData back;
    ASSERT_EQ(parseConfig(text, back), ReadStatus::Valid);
    EXPECT_EQ(back.main, (MainGeometry{30, 10, 400, 610, 2}));
}

TEST(ConfigFile, LfAndCrlfFilesReadAlike) {
    const std::string lf = kDefaultHead + emptyTail();
    const std::string crlf = replaceAll(lf, "\n", "\r\n");
    ConfigData a, b;
    ASSERT_EQ(parseConfig(lf, a), ReadStatus::Valid);
    ASSERT_EQ(parseConfig(crlf, b), ReadStatus::Valid);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, defaults());
    EXPECT_EQ(b.excelFolder, "/home/u/.config/vkdoran"); // no CR left at the end of a text field
}

TEST(ConfigFile, ShortOrMissingFileLeavesDataAlone) {
    ConfigData d;
    d.TabCol[3] = 77;
    d.nom[0] = "__1 /keep.trc";
    const ConfigData before = d;
    // Lines 13 to 23 cut short at each place in turn.
    const auto lines = splitLines(kDefaultHead);
    for (std::size_t keep = 0; keep < 23; ++keep) {
        std::string text;
        for (std::size_t i = 0; i < keep; ++i)
            text += std::string(lines[i]) + "\n";
        EXPECT_EQ(parseConfig(text, d), ReadStatus::Short) << keep;
        EXPECT_EQ(d, before);
    }
    // A word where a number belongs (line 20, the left).
    EXPECT_EQ(parseConfig(replaceAll(kDefaultHead, "\n50\n", "\nfifty\n"), d), ReadStatus::Short);
    // An empty resource line.
    EXPECT_EQ(parseConfig(replaceAll(kDefaultHead, "\nUSB\n", "\n\n"), d), ReadStatus::Short);
    EXPECT_EQ(d, before);

    ConfigTempDir dir;
    EXPECT_EQ(readConfigFile(dir.path() / "absent.ini", d), ReadStatus::Unreadable);
    EXPECT_EQ(readConfigFile(dir.path(), d), ReadStatus::Unreadable); // a folder, not a file
    EXPECT_EQ(d, before);
}

TEST(ConfigFile, HeaderOnlyFileIsValidAndKeepsPaletteAndRecent) {
    ConfigData d;
    d.TabCol[0] = 11;
    d.nom[2] = "__3 /old.trc";
    ASSERT_EQ(parseConfig(kDefaultHead, d), ReadStatus::Valid);
    EXPECT_EQ(d.TabCol[0], 11);
    EXPECT_EQ(d.nom[2], "__3 /old.trc");
    EXPECT_EQ(d.langue, 1);
}

TEST(ConfigFile, DamagedFieldsAreCutCheckedOrIgnored) {
    std::string text = kDefaultHead + emptyTail();
    // Over-long Excel folder: cut to 299 bytes, never beyond, never inside a UTF-8 character.
    text = replaceAll(text, "/home/u/.config/vkdoran\n", std::string(298, 'a') + "\xC3\xA9" + "tail\n");
    // Resource strings that are not their interface's form take their defaults.
    text = replaceAll(text, "GPIB::1\n", "GPIB::1;reboot\n");
    text = replaceAll(text, "ASRL1\n", "/dev/sda\n");
    text = replaceAll(text, "TCPIP0::255.255.255.255::23::SOCKET\n", "TCPIP0::10.0.0.1::99999::SOCKET\n");
    text = replaceAll(text, "\nUSB\n", "\nUSB0::0x6A3C::0x0001::SN42::RAW\n");
    // Out-of-range language, date format and interface.
    text = replaceAll(text, "\n1 0\n1\n", "\n7 5\n9\n");
    // Palette entry 1 unreadable; recent entries: one too short, one fine, one over-long.
    text = replaceAll(text, "***\n\n\n", "***\n__\n__2 /d/x.trc\n__3 " + std::string(400, 'p') + "\n");
    std::size_t paletteLine2 = text.find("0 0\n") + 4 + 2; // after line 24 and palette line 1
    text.replace(paletteLine2, 2, "x\n");

    ConfigData d;
    d.TabCol[1] = 42;
    d.nom[0] = "__1 /before.trc";
    ASSERT_EQ(parseConfig(text, d), ReadStatus::Valid);
    EXPECT_EQ(d.excelFolder, std::string(298, 'a'));
    EXPECT_EQ(d.ressource[0], "GPIB::1");
    EXPECT_EQ(d.ressource[1], "ASRL1");
    EXPECT_EQ(d.ressource[2], "TCPIP0::255.255.255.255::23::SOCKET");
    EXPECT_EQ(d.ressource[3], "USB0::0x6A3C::0x0001::SN42::RAW");
    EXPECT_EQ(d.langue, 1);
    EXPECT_EQ(d.FormatDate, 0);
    EXPECT_EQ(d.IdRessource, 1);
    EXPECT_EQ(d.TabCol[1], 42);
    EXPECT_EQ(d.nom[0], "");
    EXPECT_EQ(d.nom[1], "__2 /d/x.trc");
    EXPECT_EQ(d.nom[2], "__3 " + std::string(295, 'p'));
}

TEST(ConfigFile, ShortPaletteStillFindsTheRecentFiles) {
    std::string text = kDefaultHead;
    for (int i = 0; i < 100; ++i)
        text += "7\n";
    text += "***\n__1 /x.trc\n";
    ConfigData d;
    d.TabCol[200] = 5;
    d.nom[1] = "__2 /kept.trc";
    ASSERT_EQ(parseConfig(text, d), ReadStatus::Valid);
    EXPECT_EQ(d.TabCol[99], 7);
    EXPECT_EQ(d.TabCol[200], 5);
    EXPECT_EQ(d.nom[0], "__1 /x.trc");
    EXPECT_EQ(d.nom[1], "__2 /kept.trc"); // lines missing at the end keep their values
}

TEST(ConfigFile, ResourceForms) {
    struct Case {
        int iface;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {0, "GPIB::1", true},
        {0, "GPIB0::12::INSTR", true},
        {0, "GPIB::", false},
        {0, "ASRL1", false},
        {1, "ASRL1", true},
        {1, "ASRL15::INSTR", true},
        {1, "ASRL", false},
        // Kept as stored: a number no device maps to is refused when the link opens, never
        // replaced by the default port.
        {1, "ASRL9999", true},
        {1, "ASRL0", true},
        {1, "ASRL123456::INSTR", true},
        {1, "ASRL../../x", false},
        {2, "TCPIP0::255.255.255.255::23::SOCKET", true},
        {2, "TCPIP0::192.168.0.10", true}, // an address whose ping failed
        {2, "TCPIP0::scope-1.lab::5025::SOCKET", true},
        {2, "TCPIP0::10.0.0.1::0::SOCKET", false},
        {2, "TCPIP0::::23::SOCKET", false},
        {2, "TCPIP0::a;b::23::SOCKET", false},
        {3, "USB", true},
        {3, "ASRL7", true},
        {3, "USB0::0x6A3C::0x0001::SN42::RAW", true},
        {3, "USB/../../x", false},
        {3, "", false},
        {4, "USB", false},
        {0, "GPIB0::1::2::INSTR", true},
        {0, "GPIB::1::INSTR::INSTR", false},
        {0, "GPIB123::1", false},
        {1, "ASRL1::INSTR::INSTR", false},
        {2, "TCPIP0::-a::23::SOCKET", false},
        {2, "TCPIP0::host::65536::SOCKET", false},
        {2, "TCPIP0::host::23", false},
        {3, "USB0::", false},
        {3, "USB0::a::", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidResource(c.iface, c.text), c.ok) << c.iface << " " << c.text;
}

TEST(ConfigFile, ExitUpdateChangesOnlyLineOneAndRecentFiles) {
    ConfigTempDir dir;
    const auto file = dir.path() / "vkdoran.ini";
    // A file whose old recent list was longer than the new one, with bytes after line 285.
    std::string old = kDefaultHead + emptyTail();
    old = replaceAll(old, "***\n\n\n\n\n\n\n\n\n", "***\n__1 /a/long/old/path.trc\n\n\n\n\n\n\n\nleftover\n");
    spit(file, old);

    std::array<std::string, 8> nom{"__1 /new.trc", "__2 /a/long/old/path.trc"};
    ASSERT_TRUE(updateConfigAtExit(file, nom));
    std::string expected = replaceAll(kDefaultHead, "0 1\n/home", "1 0\n/home");
    expected += replaceAll(emptyTail(), "***\n\n\n", "***\n__1 /new.trc\n__2 /a/long/old/path.trc\n");
    EXPECT_EQ(slurp(file), expected);
}

TEST(ConfigFile, ExitUpdateKeepsCrlfAndAddsAMissingMarker) {
    const std::array<std::string, 8> nom{"__1 /n.trc"};
    const std::string crlf = replaceAll(kDefaultHead + emptyTail(), "\n", "\r\n");
    const std::string updated = exitUpdateText(crlf, nom);
    std::string want =
        replaceAll(kDefaultHead + replaceAll(emptyTail(), "***\n\n", "***\n__1 /n.trc\n"), "\n", "\r\n");
    want.replace(0, 3, "1 0");
    EXPECT_EQ(updated, want);

    // No marker: the header and palette stay, a marker and the entries follow them.
    std::string noMarker = kDefaultHead + "5\n6";
    EXPECT_EQ(exitUpdateText(noMarker, nom),
              replaceAll(kDefaultHead, "0 1\n/home", "1 0\n/home") + "5\n6\n***\n__1 /n.trc\n\n\n\n\n\n\n\n");

    // A folder named "***" in the header is not the marker.
    std::string starFolder = replaceAll(kDefaultHead + emptyTail(), "/home/u/.config/vkdoran\n", "***\n");
    const std::string out = exitUpdateText(starFolder, nom);
    EXPECT_EQ(configLineOf(out, 2), "***");
    EXPECT_EQ(configLineOf(out, 3), "16711680");
    EXPECT_EQ(configLineOf(out, 278), "__1 /n.trc");
}

TEST(ConfigFile, ExitUpdateLeavesAFileLongerThanTheReadCapUntouched) {
    ConfigTempDir dir;
    const auto file = dir.path() / "vkdoran.ini";
    // Line 30 (a palette entry) is 2 MiB long: the file is never read whole, so it is not rewritten.
    std::string old = kDefaultHead + emptyTail();
    std::size_t line30 = 0;
    for (int i = 1; i < 30; ++i)
        line30 = old.find('\n', line30) + 1;
    old.insert(line30, std::string(2u << 20, '7'));
    old = replaceAll(old, "***\n\n", "***\n__1 /kept.trc\n");
    spit(file, old);
    const std::array<std::string, 8> nom{"__1 /new.trc"};
    EXPECT_FALSE(updateConfigAtExit(file, nom)); // the caller shows message 0
    EXPECT_EQ(slurp(file), old);
}

TEST(ConfigFile, ByteOrderMarkIsSkipped) {
    ConfigData d = defaults();
    d.premInstall = 1;
    d.langue = 3;
    d.nom[0] = "__1 /x.trc";
    for (const std::string eol : {"\n", "\r\n"}) {
        const std::string text = "\xEF\xBB\xBF" + replaceAll(configText(d), "\n", eol);
        ConfigData read = defaultConfig("/elsewhere");
        ASSERT_EQ(parseConfig(text, read), ReadStatus::Valid);
        EXPECT_EQ(read.premInstall, 1);
        EXPECT_EQ(read.saveOnExit, 1);
        EXPECT_EQ(read.langue, 3);
        EXPECT_EQ(read.nom[0], "__1 /x.trc");
        // The exit update writes line 1 whole, without the mark.
        EXPECT_EQ(exitUpdateText(text, d.nom).substr(0, 3 + eol.size()), "1 0" + eol);
    }
}

TEST(ConfigFile, ExitSaveFollowsTheSwitch) {
    ConfigTempDir dir;
    const auto file = dir.path() / "vkdoran.ini";
    ConfigData d = defaults();
    EXPECT_FALSE(saveConfigAtExit(file, d, false)); // nothing to update: the caller shows message 0
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_TRUE(SauvegardeIni(file, d));
    d.color[0] = 0x00FF00; // changed during the run
    d.nom[0] = "__1 /r.trc";
    ASSERT_TRUE(saveConfigAtExit(file, d, false));
    const std::string off = slurp(file);
    EXPECT_EQ(configLineOf(off, 1), "1 0");
    EXPECT_EQ(configLineOf(off, 3), "16711680"); // the colours stay as they were in the file
    EXPECT_EQ(configLineOf(off, 278), "__1 /r.trc");

    ASSERT_TRUE(saveConfigAtExit(file, d, true));
    const std::string on = slurp(file);
    EXPECT_EQ(configLineOf(on, 1), "0 1");
    EXPECT_EQ(configLineOf(on, 3), "65280");
}

TEST(ConfigFile, RewriteIsAtomicAndLeavesNoTemporary) {
    ConfigTempDir dir;
    const auto file = dir.path() / "vkdoran.ini";
    spit(file, "old contents\n");
    ASSERT_TRUE(SauvegardeIni(file, defaults()));
    EXPECT_EQ(slurp(file), kDefaultHead + emptyTail());

    // A target that cannot be replaced: the write fails and nothing is left behind.
    const auto blocked = dir.path() / "blocked.ini";
    std::filesystem::create_directory(blocked);
    spit(blocked / "inside", "x");
    EXPECT_FALSE(SauvegardeIni(blocked, defaults()));
    EXPECT_EQ(slurp(blocked / "inside"), "x");

    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2); // vkdoran.ini and blocked.ini only
}

TEST(ConfigFile, FileLivesInThePerUserFolder) {
    ConfigTempDir dir;
    const char* old = std::getenv("VKDORAN_HOME");
    const std::string saved = old ? old : "";
    ::setenv("VKDORAN_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(configFilePath(), dir.path() / "vkdoran.ini");
    if (old)
        ::setenv("VKDORAN_HOME", saved.c_str(), 1);
    else
        ::unsetenv("VKDORAN_HOME");
}
