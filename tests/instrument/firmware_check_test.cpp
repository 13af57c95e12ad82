// The firmware check: which image a band and version call for, what a missing or damaged
// container changes, and what `Flash` does to the session.
#include "instrument/firmware_check.h"
#include "instrument_fixture.h"
#include "platform/paths/paths.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace vk::instrument {
namespace {

// Model numbers inside each band (last digit: two channels).
constexpr std::int32_t kBand1 = 802, kBand2 = 1002, kBand3 = 2672, kBand4 = 3002, kBand5 = 4362,
                       kBand6 = 5002, kBand7 = 6632, kBand8 = 7932;

// The container first line with the built-in versions and small sizes.
const std::string kGoodLine = "1.07 1 1 2.11 1 1 2.24 1 1 3.05 1 1.09 1 3.24 1 4.24 1 2.24 1 1.05 1 5.26 1";

// Parses a line directly, with no file involved, so the status of the result depends on the text
// alone.
firmware::ContainerRead container(const std::string& line) {
    return latestVersionsFromLine(line);
}
// The default read stands for a container that was not found. The band 3 row using it needs two
// things of it: it must count as missing, and its version 0 must lie above 1.05, or no upgrade
// would be due.
const firmware::ContainerRead kAbsent{};

struct Case {
    const char* name;
    std::int32_t model;
    bool pavona;
    double version;
    firmware::ContainerRead read;
    // With nullopt no upgrade is expected and the -1 in `image` is never compared. The Pavona IV
    // 1.11 row has a route, so there -1 is a checked value.
    std::optional<UpgradeRoute> route;
    int image;
};

TEST(FirmwareCheck, BandsVersionsAndContainer) {
    const auto good = container(kGoodLine);
    // Cutting at the last space drops the final size and leaves 22 of the 23 values. The ten
    // versions are still there, so an upgrade is still found due, but the route becomes
    // ContainerMissing.
    const auto short22 = container(kGoodLine.substr(0, kGoodLine.rfind(' ')));
    // Images count the sizes along the line. Versions 0 to 2 carry two sizes each (images 0-1,
    // 2-3, 4-5) and versions 3 to 9 one each (6 to 12). So band 7 at 5.1, below version 9 (5.26),
    // expects image 12, and at 2.1, below version 2, image 4. For tolerance, 1.066 against 1.07
    // counts as equal while 1.05 does not. Exactly 2.0 or 3.0 expects no upgrade although higher
    // versions exist.
    const std::vector<Case> cases{
        {"band 1 never", kBand1, false, 0.5, good, std::nullopt, -1},
        {"band 2 never", kBand2, false, 0.5, good, std::nullopt, -1},
        {"band 3 old, no container", kBand3, false, 1.05, kAbsent, UpgradeRoute::ContainerMissing, 0},
        {"band 3 within tolerance", kBand3, false, 1.066, good, std::nullopt, -1},
        {"band 3 below v0", kBand3, false, 1.05, good, UpgradeRoute::StartLoader, 0},
        {"band 3 2.x below v1", kBand3, false, 2.05, good, UpgradeRoute::StartLoader, 2},
        {"band 3 exactly 2.0", kBand3, false, 2.0, good, std::nullopt, -1},
        {"band 3 3.x below v3", kBand3, false, 3.01, good, UpgradeRoute::StartLoader, 6},
        {"band 4 none", kBand4, false, 0.1, good, std::nullopt, -1},
        {"band 5 below v8", kBand5, false, 1.0, good, UpgradeRoute::StartLoader, 11},
        {"band 6 below v4", kBand6, false, 1.0, good, UpgradeRoute::StartLoader, 7},
        {"band 7 2.x below v2", kBand7, false, 2.1, good, UpgradeRoute::StartLoader, 4},
        {"band 7 exactly 3.0", kBand7, false, 3.0, good, std::nullopt, -1},
        {"band 7 3.x below v5", kBand7, false, 3.1, good, UpgradeRoute::StartLoader, 8},
        {"band 7 4.x below v6", kBand7, false, 4.1, good, UpgradeRoute::StartLoader, 9},
        {"band 7 5.x below v9", kBand7, false, 5.1, good, UpgradeRoute::StartLoader, 12},
        {"band 7 up to date", kBand7, false, 5.26, good, std::nullopt, -1},
        {"22 values", kBand3, false, 1.05, short22, UpgradeRoute::ContainerMissing, 0},
        {"Pavona IV 1.11", kBand8, true, 1.11, good, UpgradeRoute::PavonaDownload, -1},
        {"Pavona IV 1.12", kBand8, true, 1.12, good, std::nullopt, -1},
        {"Pavona IV 1.10 + 0.02 in floating point", kBand8, true, 1.1 + 0.02, good, std::nullopt, -1},
    };
    for (const auto& c : cases) {
        InstrumentState state;
        state.modelNumber = c.model;
        state.pavonaIV = c.pavona ? 1 : 0;
        state.firmwareVersion = c.version;
        const auto decision = decideFirmwareUpgrade(state, c.read);
        // This must be an ASSERT: `*c.route` is read below whenever there is a decision, and that
        // is valid only if both agree on having a value.
        ASSERT_EQ(decision.has_value(), c.route.has_value()) << c.name;
        if (!decision) continue;
        EXPECT_EQ(decision->route, *c.route) << c.name;
        EXPECT_EQ(decision->image, c.image) << c.name;
    }
}

// The container's first line read from a file, as `Flash` reads it. Version 0 of these lines is
// 1.20 where the built-in one is 1.07, so a band-3 instrument at 1.10 is due an upgrade only by
// the file's own versions.
const std::string k23 = "1.20 1 2 2.11 3 4 2.24 5 6 3.05 7 1.09 8 3.24 9 4.24 10 2.24 11 1.05 12 5.26 13";

struct FileCase {
    const char* name;
    // An empty string and nullopt differ: the first creates an empty file, the second creates
    // none.
    std::optional<std::string> contents; // nullopt: no file
    double firmware;
    std::optional<UpgradeRoute> route;
    int image;
    std::int64_t size0; // taille 0 as read
};

TEST(FirmwareCheck, TheFirstLineAsTheCheckReadsIt) {
    const std::string k22 = k23.substr(0, k23.rfind(' '));
    // The edited rows splice text into `k23`. `substr(6)` starts at the space after the first
    // size, so "1.20 0x64" replaces that size by 100; octal 0144 is also 100 (64 + 32 + 4).
    // `substr(8)` starts after the second size, so there "x" takes the place of the 2 and size 0
    // is still read as 1.
    const std::vector<FileCase> cases{
        {"23 values", k23 + "\n", 1.10, UpgradeRoute::StartLoader, 0, 1},
        {"24 values", k23 + " 14\nimages", 1.10, UpgradeRoute::StartLoader, 0, 1},
        {"23 values and a comment", k23 + " # container of 2024-05-02\r\n", 1.10, UpgradeRoute::StartLoader,
         0, 1},
        {"a size in hexadecimal", "1.20 0x64" + k23.substr(6), 1.10, UpgradeRoute::StartLoader, 0, 100},
        {"a size in octal", "1.20 0144" + k23.substr(6), 1.10, UpgradeRoute::StartLoader, 0, 100},
        {"a size with a sign", "1.20 +7" + k23.substr(6), 1.10, UpgradeRoute::StartLoader, 0, 7},
        {"no line feed", k23, 1.10, UpgradeRoute::StartLoader, 0, 1},
        // The file opened: its versions count, but the loader does not start.
        {"22 values", k22 + "\n", 1.10, UpgradeRoute::ContainerMissing, 0, 1},
        {"22 values, up to date by the file", k22 + "\n", 1.20, std::nullopt, -1, 1},
        {"a value that is no number", "1.20 1 x" + k23.substr(8), 1.10, UpgradeRoute::ContainerMissing, 0, 1},
        {"an empty file: built-in versions", "", 1.05, UpgradeRoute::ContainerMissing, 0, 0},
        {"missing file", std::nullopt, 1.05, UpgradeRoute::ContainerMissing, 0, 0},
        {"missing file: 1.10 is up to date by the built-in versions", std::nullopt, 1.10, std::nullopt, -1,
         0},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives every row a file name of its own, so a row without a file cannot pick
        // up one written by an earlier row.
        const std::filesystem::path file = dir.path().toStdString() + "/vers" + std::to_string(n++) + ".dv";
        // The stream is a temporary, closed at the end of this statement, so the contents are on
        // disk before they are read back. Binary mode keeps the CR LF of the comment row as
        // written.
        if (c.contents) std::ofstream(file, std::ios::binary) << *c.contents;
        const auto read = readLatestVersions(file);
        // Checked ahead of the decision, so the rows that expect no upgrade also prove how far the
        // line was read.
        EXPECT_EQ(read.header.taille[0], c.size0) << c.name;
        InstrumentState state;
        state.modelNumber = kBand3;
        state.firmwareVersion = c.firmware;
        const auto decision = decideFirmwareUpgrade(state, read);
        EXPECT_EQ(decision.has_value(), c.route.has_value()) << c.name;
        // The mismatch was already recorded by the EXPECT above; skipping here keeps either empty
        // optional from being dereferenced while later rows still run.
        if (!decision || !c.route) continue;
        EXPECT_EQ(decision->route, *c.route) << c.name;
        EXPECT_EQ(decision->image, c.image) << c.name;
    }
}

TEST(FirmwareCheck, ValuesTheLineDidNotGiveKeepTheBuiltInVersions) {
    // Five values: versions 0 and 1 from the line, versions 2 to 9 built in.
    const auto read = latestVersionsFromLine("1.5 10 20 2.5 30");
    // Five values are short of 23, so the read is Invalid, yet the values that were given are
    // kept.
    EXPECT_EQ(read.status, firmware::ContainerStatus::Invalid);
    EXPECT_DOUBLE_EQ(read.header.vers[0], 1.5);
    EXPECT_DOUBLE_EQ(read.header.vers[1], 2.5);
    for (std::size_t k = 2; k < kBuiltInVersions.size(); ++k)
        EXPECT_DOUBLE_EQ(read.header.vers[k], kBuiltInVersions[k]) << k;
    // Versions 0 and 1 are each followed by two sizes, so the 30 after 2.5 is size 2, behind sizes
    // 0 and 1 (10 and 20).
    EXPECT_EQ(read.header.taille[2], 30);
}

class FlashTest : public vk::testing::InstrumentTest {};

TEST_F(FlashTest, AnUpgradeClosesTheSessionAndHandsOverTheContainerItFound) {
    QTemporaryDir program;
    const auto previousFolder = paths::programFolder();
    // The program folder outlives this test, so it is put back on every way out, including the
    // early return of ASSERT_EQ. Being declared after `program`, this is destroyed first, and the
    // setting stops naming the temporary folder before that folder is removed.
    struct Restore {
        std::filesystem::path folder;
        ~Restore() { paths::setProgramFolder(folder); }
    } restore{previousFolder};
    // Set before the paths below are asked for, so the container and the expected loader path
    // belong to the temporary folder.
    paths::setProgramFolder(program.path().toStdString());
    std::filesystem::create_directories(firmwareContainerPath().parent_path());
    std::ofstream(firmwareContainerPath()) << kGoodLine << "\n";

    // Declared before `scoped`, so the vector captured by reference outlives the installed hook.
    std::vector<FirmwareUpgrade> handed;
    auto hooks = recordingHooks();
    hooks.flash = nullptr;
    hooks.firmwareUpgrade = [&](const FirmwareUpgrade& u) { handed.push_back(u); };
    ScopedInstrumentHooks scoped(hooks);

    connectFake();
    auto& g = instrumentGlobals();
    g.SetUp.modelNumber = kBand7;
    // 5.26 equals version 9 of the container, so nothing is due: Flash returns 0 and the session
    // stays open.
    g.SetUp.firmwareVersion = 5.26;
    EXPECT_EQ(Flash(g.session), 0);
    EXPECT_TRUE(g.session);

    // 2.1 is below version 2 (2.24), which makes image 4 due for band 7.
    g.SetUp.firmwareVersion = 2.1;
    EXPECT_EQ(Flash(g.session), kLoaderHandOver);
    EXPECT_FALSE(g.session);
    // A count of one also shows that the first, up-to-date call handed nothing over. It is an
    // ASSERT because `handed[0]` is read next.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].route, UpgradeRoute::StartLoader);
    EXPECT_EQ(handed[0].image, 4);
    EXPECT_EQ(loaderProgramPath(),
              std::filesystem::path(program.path().toStdString()) / "upgrade" / "loader");
}

} // namespace
} // namespace vk::instrument
