// Under a comma-decimal locale the text helpers still write and read a decimal point.
// The locale is de_DE.UTF-8: the system's when installed, else compiled once with localedef (from
// Debian's `locales` package) into the build folder and found through LOCPATH.
#include "platform/text/format.h"
#include "platform/text/scan.h"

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

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Switches the C and C++ global locales for the life of the object, then puts back what was there.
class ScopedCommaLocale {
public:
    ScopedCommaLocale() {
        if (const char* cur = std::setlocale(LC_ALL, nullptr)) savedC_ = cur;
        if (const char* lp = std::getenv("LOCPATH")) savedLocPath_ = lp;
        savedCpp_ = std::locale();
        active_ = std::setlocale(LC_ALL, kCommaLocale) != nullptr || useCompiledLocale();
        if (active_) std::locale::global(std::locale(kCommaLocale));
    }
    ~ScopedCommaLocale() {
        std::locale::global(savedCpp_);
        if (savedLocPath_)
            setenv("LOCPATH", savedLocPath_->c_str(), 1);
        else
            unsetenv("LOCPATH");
        std::setlocale(LC_ALL, savedC_.c_str());
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    static bool useCompiledLocale() {
        const fs::path dir = fs::path(VKDORAN_BINARY_DIR) / "test-locales";
        if (!fs::exists(dir / kCommaLocale)) {
            std::error_code ec;
            fs::create_directories(dir, ec);
            QProcess p;
            p.start("localedef",
                    {"-i", "de_DE", "-f", "UTF-8", QString::fromStdString((dir / kCommaLocale).string())});
            if (!p.waitForFinished(60000)) return false;
        }
        setenv("LOCPATH", dir.c_str(), 1);
        return std::setlocale(LC_ALL, kCommaLocale) != nullptr;
    }

    std::string savedC_ = "C";
    std::optional<std::string> savedLocPath_;
    std::locale savedCpp_;
    bool active_ = false;
};

} // namespace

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
