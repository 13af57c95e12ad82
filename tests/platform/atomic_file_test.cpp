// The shared file writer: what a rewrite keeps of the file it replaces (permission to write, mode,
// symbolic and hard links) and where it writes when the folder is read-only.
#include "platform/paths/atomic_file.h"
#include "platform/paths/file_reader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vk::paths;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vk-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0700);
        fs::remove_all(dir_, ec);
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void spit(const fs::path& p, const std::string& bytes, mode_t mode) {
        std::ofstream(p, std::ios::binary) << bytes;
        ::chmod(p.c_str(), mode);
    }
    static struct stat info(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return st;
    }
    // Names in a folder other than the ones given (temporaries left behind).
    static std::vector<std::string> others(const fs::path& folder, std::vector<std::string> expected) {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(folder)) {
            const auto name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) left.push_back(name);
        }
        return left;
    }
    fs::path dir_;
};

TEST_F(AtomicFile, ReadOnlyFileIsNotReplaced) {
    const auto file = dir_ / "settings.ini";
    spit(file, "old\n", 0444);
    const auto before = info(file);
    EXPECT_FALSE(writeFileAtomically(file, std::string_view("new\n")));
    EXPECT_EQ(slurp(file), "old\n");
    EXPECT_EQ(info(file).st_ino, before.st_ino);
    EXPECT_EQ(info(file).st_mode & 07777, 0444u);
    EXPECT_TRUE(others(dir_, {"settings.ini"}).empty());
}

TEST_F(AtomicFile, ModeIsKeptAndANewFileTakesTheUsualMode) {
    const auto file = dir_ / "kept.ini";
    spit(file, "old\n", 0640);
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("new\n")));
    EXPECT_EQ(slurp(file), "new\n");
    EXPECT_EQ(info(file).st_mode & 07777, 0640u);

    const mode_t old = ::umask(022);
    const bool written = writeFileAtomically(dir_ / "fresh.ini", std::string_view("x"));
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(info(dir_ / "fresh.ini").st_mode & 07777, 0644u);
    EXPECT_TRUE(others(dir_, {"kept.ini", "fresh.ini"}).empty());
}

TEST_F(AtomicFile, ReadOnlyFolderWritableFileIsRewrittenInPlace) {
    const auto folder = dir_ / "locked";
    fs::create_directory(folder);
    const auto file = folder / "settings.ini";
    spit(file, std::string(5000, 'o'), 0644);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const auto before = info(file);
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("shorter\n")));
    EXPECT_EQ(slurp(file), "shorter\n");
    EXPECT_EQ(info(file).st_ino, before.st_ino);
    EXPECT_EQ(info(file).st_mode & 07777, 0644u);
    // A new file cannot be made there.
    EXPECT_FALSE(writeFileAtomically(folder / "new.ini", std::string_view("x")));
    EXPECT_TRUE(others(folder, {"settings.ini"}).empty());
}

TEST_F(AtomicFile, SymbolicLinksAreWrittenThroughToTheirTarget) {
    fs::create_directory(dir_ / "real");
    fs::create_directory(dir_ / "conf");
    const auto target = dir_ / "real" / "vk.ini";
    spit(target, "old\n", 0604);
    // conf/vkdoran.ini -> conf/hop (relative) -> real/vk.ini (absolute)
    fs::create_symlink(target, dir_ / "conf" / "hop");
    fs::create_symlink("hop", dir_ / "conf" / "vkdoran.ini");
    const auto before = info(target);
    ASSERT_TRUE(writeFileAtomically(dir_ / "conf" / "vkdoran.ini", std::string_view("new\n")));
    EXPECT_TRUE(fs::is_symlink(dir_ / "conf" / "vkdoran.ini"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "conf" / "hop"));
    EXPECT_EQ(slurp(target), "new\n");
    EXPECT_EQ(info(target).st_mode & 07777, 0604u);
    EXPECT_NE(info(target).st_ino, before.st_ino) << "the target is replaced atomically";
    EXPECT_TRUE(others(dir_ / "conf", {"vkdoran.ini", "hop"}).empty());
    EXPECT_TRUE(others(dir_ / "real", {"vk.ini"}).empty());

    // A link whose target does not exist yet makes the target.
    fs::create_symlink("later.ini", dir_ / "conf" / "dangling");
    ASSERT_TRUE(writeFileAtomically(dir_ / "conf" / "dangling", std::string_view("made\n")));
    EXPECT_TRUE(fs::is_symlink(dir_ / "conf" / "dangling"));
    EXPECT_EQ(slurp(dir_ / "conf" / "later.ini"), "made\n");

    // A read-only target behind a link is respected too; a loop of links fails.
    ::chmod(target.c_str(), 0444);
    EXPECT_FALSE(writeFileAtomically(dir_ / "conf" / "vkdoran.ini", std::string_view("again\n")));
    EXPECT_EQ(slurp(target), "new\n");
    fs::create_symlink("loop2", dir_ / "loop1");
    fs::create_symlink("loop1", dir_ / "loop2");
    EXPECT_FALSE(writeFileAtomically(dir_ / "loop1", std::string_view("x")));
}

TEST_F(AtomicFile, HardLinksKeepSharingTheFile) {
    const auto file = dir_ / "a.ini";
    spit(file, "old contents\n", 0644);
    fs::create_hard_link(file, dir_ / "b.ini");
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("new\n")));
    EXPECT_EQ(slurp(file), "new\n");
    EXPECT_EQ(slurp(dir_ / "b.ini"), "new\n");
    EXPECT_EQ(info(file).st_ino, info(dir_ / "b.ini").st_ino);
    EXPECT_TRUE(others(dir_, {"a.ini", "b.ini"}).empty());
}

// A scratch copy replacing a file swaps places with it: the name holds the complete new content in
// a new file with the old one's mode, no temporary stays behind, and a symbolic link stays a link.
TEST_F(AtomicFile, ScratchReplacementSwapsInTheNewFile) {
    const auto file = dir_ / "____f00_.tmp";
    spit(file, std::string(70000, 'o'), 0600);
    const auto before = info(file);
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("new\n"), Durability::Scratch));
    EXPECT_EQ(slurp(file), "new\n");
    EXPECT_NE(info(file).st_ino, before.st_ino);
    EXPECT_EQ(info(file).st_mode & 07777, 0600u);
    EXPECT_TRUE(others(dir_, {"____f00_.tmp"}).empty());

    fs::create_symlink("____f00_.tmp", dir_ / "link.tmp");
    ASSERT_TRUE(writeFileAtomically(dir_ / "link.tmp", std::string_view("third"), Durability::Scratch));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.tmp"));
    EXPECT_EQ(slurp(file), "third");
    ASSERT_TRUE(writeFileAtomically(dir_ / "fresh.tmp", std::string_view("x"), Durability::Scratch));
    EXPECT_EQ(slurp(dir_ / "fresh.tmp"), "x");
    EXPECT_TRUE(others(dir_, {"____f00_.tmp", "link.tmp", "fresh.tmp"}).empty());
}

// Whole reads: as far as the limit, in steps, and of files whose size says nothing (a file of
// /proc) or that cannot be read.
TEST_F(AtomicFile, FilesAreReadUpToTheLimit) {
    std::string content(300000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + i / 251);
    const auto file = dir_ / "trace.trc";
    spit(file, content, 0644);
    EXPECT_EQ(readWholeFile(file, 1u << 20), content);
    EXPECT_EQ(readWholeFile(file, content.size()), content);
    EXPECT_EQ(readWholeFile(file, 1000), content.substr(0, 1000));
    EXPECT_EQ(readWholeFile(file, 0), "");

    FileReader reader(file);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.size(), content.size());
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(reader.readUpTo(bytes, 250));
    EXPECT_EQ(bytes.size(), 250u);
    ASSERT_TRUE(reader.readUpTo(bytes, 1u << 24));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    spit(dir_ / "empty", "", 0644);
    EXPECT_EQ(readWholeFile(dir_ / "empty", 100), "");
    const auto status = readWholeFile("/proc/self/status", 1u << 20);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_EQ(readWholeFile(dir_ / "missing", 100), std::nullopt);
    EXPECT_EQ(readWholeFile(dir_, 100), std::nullopt);
    EXPECT_FALSE(FileReader(dir_ / "missing").isOpen());
}

} // namespace
