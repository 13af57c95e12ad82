// Comparisons and searches without regard to case (ASCII folding only, as in the C locale).
#include "platform/text/nocase.h"

#include <gtest/gtest.h>

namespace vt = vk::text;

TEST(TextNoCase, CompareAndEqual) {
    EXPECT_TRUE(vt::equalsNoCase("Trace.REC", "trace.rec"));
    EXPECT_FALSE(vt::equalsNoCase("trace.rec", "trace.re"));
    EXPECT_EQ(vt::compareNoCase("abc", "ABC"), 0);
    EXPECT_LT(vt::compareNoCase("abc", "ABD"), 0);
    EXPECT_GT(vt::compareNoCase("b", "A"), 0);
    EXPECT_LT(vt::compareNoCase("ab", "abc"), 0);
    EXPECT_GT(vt::compareNoCase("\xE9", "z"), 0);                        // bytes above 0x7F compare unsigned
    EXPECT_FALSE(vt::equalsNoCase("\xE9", "\xC9"));                      // no folding outside ASCII
    EXPECT_EQ(vt::compareNoCase("[", "a"), vt::compareNoCase("[", "A")); // folding is to lower case
    EXPECT_EQ(vt::toUpperAscii("mmem:msis sdcard \xB5"), "MMEM:MSIS SDCARD \xB5");
    EXPECT_EQ(vt::toLowerAscii("C:\\DATA\\Trace1.TRC"), "c:\\data\\trace1.trc");
}

TEST(TextNoCase, Find) {
    struct Case {
        const char* haystack;
        const char* needle;
        std::size_t from;
        std::size_t expected;
    };
    constexpr auto npos = std::string_view::npos;
    const Case cases[] = {
        {"KORVAL,drl9676,123", "DRL", 0, 7},
        {"abcABCabc", "abc", 1, 3},
        {"abcABCabc", "abc", 7, npos},
        {"file.Rec", ".rec", 0, 4},
        {"short", "longer needle", 0, npos},
        {"abc", "", 0, 0},
        {"abc", "", 3, 3},
        {"abc", "", 4, npos},
        {"", "x", 0, npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::findNoCase(c.haystack, c.needle, c.from), c.expected)
            << c.haystack << " / " << c.needle;
    EXPECT_TRUE(vt::containsNoCase("MAKER PLX7 scope", "plx7"));
    EXPECT_FALSE(vt::containsNoCase("MAKER scope", "plx7"));
    EXPECT_TRUE(vt::startsWithNoCase(".REC file", ".rec"));
    EXPECT_FALSE(vt::startsWithNoCase(".RE", ".rec"));
}
