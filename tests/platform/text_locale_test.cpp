// Under a comma-decimal locale the text helpers still write and read a decimal point.
// The locale is de_DE.UTF-8: the system's when installed, else compiled once with localedef (from
// Debian's `locales` package) into the build folder and found through LOCPATH.
#include "platform/text/format.h"
#include "platform/text/scan.h"
#include "support/comma_locale.h"

#include <QProcess>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <locale>
#include <optional>
#include <string>

namespace vt = vk::text;
namespace fs = std::filesystem;

using vk::testing::ScopedCommaLocale;

TEST(TextLocale, DecimalPointStaysAPointUnderACommaLocale) {
    ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale available (install Debian's locales)";

    // The C library now writes commas: the locale really is in force.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", 1.25);
    ASSERT_STREQ(buf, "1,25");

    EXPECT_EQ(vt::fmtFixed(1.25, 2), "1.25");
    EXPECT_EQ(vt::fmtFixed(-0.5), "-0.500000");
    EXPECT_EQ(vt::fmtFixedWidth(1234.5678, 4, 7), "1234.5678");
    EXPECT_EQ(vt::fmtFixedWidth(0.25, 1, 3), "0.2");
    EXPECT_EQ(vt::fmtSci(0.001), "1.000000e-003");
    EXPECT_EQ(vt::fmtSciWidth(-2.5e-8, 2, 15), "  -2.500000e-08");
    EXPECT_EQ(vt::fmtIntBlankPad(1234567, 12), "     1234567"); // no digit grouping

    vt::TextScanner sc("1.5 2,5");
    EXPECT_EQ(sc.readDouble(), 1.5);
    EXPECT_EQ(sc.readDouble(), 2.0); // the comma ends the number
    EXPECT_EQ(sc.rest(), ",5");
}
