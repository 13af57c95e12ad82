#include "comma_locale.h"

#include <QProcess>
#include <QStringList>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vk::loader::test {

namespace fs = std::filesystem;

namespace {

// A locale that copies POSIX except for its numbers.
constexpr const char* kSource = R"(LC_CTYPE
copy "POSIX"
END LC_CTYPE
LC_COLLATE
copy "POSIX"
END LC_COLLATE
LC_MONETARY
copy "POSIX"
END LC_MONETARY
LC_NUMERIC
decimal_point ","
thousands_sep "."
grouping 3;3
END LC_NUMERIC
LC_TIME
copy "POSIX"
END LC_TIME
LC_MESSAGES
copy "POSIX"
END LC_MESSAGES
)";

fs::path localeFolder() {
    const fs::path folder = fs::path(VKDORAN_BINARY_DIR) / "test-locales";
    const fs::path built = folder / "xx_XX" / "LC_NUMERIC";
    if (!fs::exists(built)) {
        fs::create_directories(folder);
        std::ofstream(folder / "comma.src") << kSource;
        QProcess::execute("localedef",
                          {"-c", "-i", QString::fromStdString((folder / "comma.src").string()), "-f",
                           "ANSI_X3.4-1968", QString::fromStdString((folder / "xx_XX").string())});
    }
    return folder;
}

} // namespace

CommaLocale::CommaLocale() {
    ::setenv("LOCPATH", localeFolder().c_str(), 1);
    // The C library's locale is the one that turns sscanf and strtod; Qt sets it from the
    // environment at start-up.
    if (std::setlocale(LC_ALL, "xx_XX")) active_ = std::strtod("1.25", nullptr) == 1.0;
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}

} // namespace vk::loader::test
