#include "files/recent_files.h"

#include <gtest/gtest.h>

using namespace vk::files;

namespace {
RecentFiles listOf(std::initializer_list<const char*> paths) {
    RecentFiles nom;
    int k = 0;
    for (auto p : paths) {
        nom[static_cast<std::size_t>(k)] = "__" + std::to_string(k + 1) + " " + p;
        ++k;
    }
    return nom;
}
} // namespace

TEST(RecentFiles, ThirdEntryMovesToTheTop) {
    auto nom = listOf({"/d/a.trc", "/d/b.trc", "/d/c.trc", "/d/d.trc"});
    pushRecentFile(nom, "/d/c.trc");
    EXPECT_EQ(nom, listOf({"/d/c.trc", "/d/a.trc", "/d/b.trc", "/d/d.trc"}));
}

TEST(RecentFiles, MatchIgnoresCaseAndKeepsTheNewSpelling) {
    auto nom = listOf({"/d/a.trc", "/D/B.TRC", "/d/c.trc"});
    pushRecentFile(nom, "/d/b.trc");
    EXPECT_EQ(nom, listOf({"/d/b.trc", "/d/a.trc", "/d/c.trc"}));
    pushRecentFile(nom, "/d/b.trc"); // already first: nothing moves
    EXPECT_EQ(nom, listOf({"/d/b.trc", "/d/a.trc", "/d/c.trc"}));
}

TEST(RecentFiles, NewPathPushesDownAndKeepsEight) {
    RecentFiles nom;
    pushRecentFile(nom, "/one.trc");
    EXPECT_EQ(nom, listOf({"/one.trc"}));
    for (int i = 2; i <= 10; ++i)
        pushRecentFile(nom, "/f" + std::to_string(i) + ".trc");
    EXPECT_EQ(nom, listOf({"/f10.trc", "/f9.trc", "/f8.trc", "/f7.trc", "/f6.trc", "/f5.trc", "/f4.trc",
                           "/f3.trc"}));
    pushRecentFile(nom, "/F6.TRC");
    EXPECT_EQ(nom, listOf({"/F6.TRC", "/f10.trc", "/f9.trc", "/f8.trc", "/f7.trc", "/f5.trc", "/f4.trc",
                           "/f3.trc"}));
}

TEST(RecentFiles, EntryRulesAndRingItems) {
    EXPECT_TRUE(isEmptyRecentEntry(""));
    EXPECT_TRUE(isEmptyRecentEntry("__1 a"));
    EXPECT_FALSE(isEmptyRecentEntry("__1 ab"));
    EXPECT_EQ(recentEntryPath("__3 C:\\data\\a.trc"), "C:\\data\\a.trc");
    EXPECT_EQ(recentEntryPath("__3"), "");

    auto nom = listOf({"/a.trc", "/b.rec"});
    nom[4] = "__5 /e.cfg"; // a gap, as a hand-edited configuration file may leave
    EXPECT_EQ(recentRingItems(nom),
              (std::vector<RecentRingItem>{{"__1 /a.trc", 0}, {"__2 /b.rec", 1}, {"__5 /e.cfg", 4}}));

    // Paths longer than an old 300-character entry are kept whole.
    const std::string longPath = "/" + std::string(400, 'p') + ".trc";
    pushRecentFile(nom, longPath);
    EXPECT_EQ(recentEntryPath(nom[0]), longPath);
}
