#pragma once
// A comma-decimal locale (de_DE.UTF-8) for the life of a test: the system's when installed, else
// compiled once with localedef (from Debian's `locales` package) into the build folder and found
// through LOCPATH. Tests check that numbers written and read by the program keep a decimal point.
#include <QProcess>
#include <QString>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <string>

namespace vk::testing {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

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
        const std::filesystem::path dir = std::filesystem::path(VKDORAN_BINARY_DIR) / "test-locales";
        if (!std::filesystem::exists(dir / kCommaLocale)) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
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

} // namespace vk::testing
