#pragma once
// Runs one test of the running test program again in a child process started as a user's desktop
// starts the programs: LANG and LC_ALL name the locale. The decimal-comma locales are compiled once
// into the build folder from the system's locale sources (Debian's `locales`) and found through
// LOCPATH, so that no locale needs to be installed. Each child writes its files into one folder
// named in its environment; the same folder path serves every run, so that paths the programs
// keep in their files are the same in each.
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vk::testing {

// A locale a run starts under, and the decimal separator of its numbers.
struct RunLocale {
    const char* name;
    const char* source; // the locale source compiled for it; none for "C"
    char decimalPoint;
};
inline constexpr RunLocale kCLocale{"C", nullptr, '.'};
inline constexpr RunLocale kFrenchLocale{"fr_FR.UTF-8", "fr_FR", ','};
inline constexpr RunLocale kGermanLocale{"de_DE.UTF-8", "de_DE", ','};
inline constexpr RunLocale kRunLocales[] = {kCLocale, kFrenchLocale, kGermanLocale};

// What the child finds in its environment: its folder, and the decimal separator of its locale.
inline constexpr const char* kRunFolderVariable = "VKDORAN_LOCALE_RUN_FOLDER";
inline constexpr const char* kRunDecimalVariable = "VKDORAN_LOCALE_RUN_DECIMAL";

// A program's start-up, its file writing and reading, and its reading back: three minutes at most.
inline constexpr int kChildRunMs = 180000;
inline constexpr int kLocaleCompileMs = 120000;

// The folder of the compiled locales (each compiled beside and moved in whole, so that runs in
// parallel never see half a locale).
inline std::filesystem::path compiledLocales() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VKDORAN_BINARY_DIR) / "locale-runs";
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const RunLocale& l : kRunLocales) {
        if (!l.source || fs::exists(folder / l.name / "LC_NUMERIC")) continue;
        const fs::path building = folder / (std::string(".") + l.name + "." + std::to_string(::getpid()));
        QProcess p;
        p.start("localedef", {"-i", l.source, "-f", "UTF-8", QString::fromStdString(building.string())});
        p.waitForFinished(kLocaleCompileMs);
        fs::rename(building, folder / l.name, ec); // refused when another run moved its copy in first
        fs::remove_all(building, ec);
    }
    return folder;
}

struct ChildRun {
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Runs `test` of this program (a disabled test, run on request only) under `locale`, with `folder`
// as its folder for files.
inline ChildRun runTestUnder(const std::string& test, const RunLocale& locale,
                             const std::filesystem::path& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys())
        if (name.startsWith("LC_") || name == "LANGUAGE") env.remove(name);
    env.insert("LANG", locale.name);
    env.insert("LC_ALL", locale.name);
    env.insert("LOCPATH", QString::fromStdString(compiledLocales().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert(kRunFolderVariable, QString::fromStdString(folder.string()));
    env.insert(kRunDecimalVariable, QString(QChar(locale.decimalPoint)));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QString::fromStdString("--gtest_filter=" + test), "--gtest_also_run_disabled_tests"});
    ChildRun r;
    r.finished = p.waitForFinished(kChildRunMs);
    if (!r.finished) p.kill(), p.waitForFinished();
    r.exitCode = p.exitCode();
    r.output = p.readAll().toStdString();
    return r;
}

// In the child: its folder for files (empty when the test was not started by runTestUnder).
inline std::filesystem::path runFolder() {
    const char* folder = std::getenv(kRunFolderVariable);
    return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

// In the child: the process was started as the programs start under the locale of its environment.
// Qt took the user's locale from the environment (its categories are the named locale, whose numbers
// take the run's decimal separator, and Qt shows numbers with that separator), and the start-up then
// put the C library's numbers back to "C".
inline void expectStartedAsTheProgramsStart() {
    const char* name = std::getenv("LC_ALL");
    const char* decimal = std::getenv(kRunDecimalVariable);
    ASSERT_TRUE(name && decimal);
    const locale_t user = ::newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    ASSERT_TRUE(user) << "the locale " << name << " cannot be loaded";
    EXPECT_EQ(std::string(::nl_langinfo_l(RADIXCHAR, user)), decimal) << name;
    ::freelocale(user);
    EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), name)
        << "Qt set the locale from the environment";
    EXPECT_EQ(QLocale::system().decimalPoint(), QString::fromUtf8(decimal)) << "what Qt shows";
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C") << "the start-up's own step";
}

// Every file under `folder`, by its path relative to it: its bytes.
inline std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[std::filesystem::relative(e.path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// Runs `test` under each of kRunLocales in turn, each run with a fresh folder for its files, kept
// as base/<locale name>; returns the files of each run, in the order of kRunLocales.
inline std::vector<std::map<std::string, std::string>>
runUnderEveryLocale(const std::string& test, const std::filesystem::path& base) {
    std::vector<std::map<std::string, std::string>> results;
    const std::filesystem::path run = base / "run";
    for (const RunLocale& locale : kRunLocales) {
        SCOPED_TRACE(locale.name);
        std::filesystem::create_directory(run);
        const ChildRun child = runTestUnder(test, locale, run);
        EXPECT_TRUE(child.finished && child.exitCode == 0) << child.output;
        std::filesystem::rename(run, base / locale.name);
        results.push_back(filesUnder(base / locale.name));
    }
    return results;
}

} // namespace vk::testing
