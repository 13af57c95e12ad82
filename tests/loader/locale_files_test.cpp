// The loader's files, by a loader started as a user's desktop starts it: in the "C" locale and in
// the French and German ones, whose numbers take a decimal comma. Each run reads vers.dv and
// loader.ini through the window, lists the versions it read, extracts the images (named after their
// versions) and saves the choices at exit. Every file must be the same in each run.
#include "loader/loader_state.h"
#include "loader_ui_fixture.h"
#include "platform/ui/ui.h"
#include "support/locale_runs.h"

#include <QTemporaryDir>
#include <fmt/format.h>

namespace vk::loader::ui::test {
namespace {

namespace vui = vk::ui;

constexpr const char* kLoaderChildTest = "LoaderLocaleFilesRun.DISABLED_ReadAndWriteTheLoadersFiles";

using LoaderLocaleFilesRun = LoaderUiTest;

// Run by the parent test below, once for each locale.
TEST_F(LoaderLocaleFilesRun, DISABLED_ReadAndWriteTheLoadersFiles) {
    const fs::path run = vk::testing::runFolder();
    ASSERT_FALSE(run.empty()) << "started by LoaderLocaleFiles.EveryFileIsTheSameWhateverTheLocale only";
    vk::testing::expectStartedAsTheProgramsStart();
    ASSERT_FALSE(HasFatalFailure());
    fs::create_directories(run / "images");
    writeContainer(vk::loader::test::smallContainer());
    vk::loader::test::writeFile(dir / "loader.ini", "9\n1\n1\n");
    open();

    std::string read;
    for (double v : loaderState().vers)
        read += fmt::format("{}\n", v);
    for (auto size : loaderState().taille)
        read += fmt::format("{}\n", size);
    vk::loader::test::writeFile(run / "read.txt", read);

    constexpr int kKt4 = 4, kGerman = 2; // a model with the display switch
    vui::setCurrentIndex(panel, ctl::kModelRing, kKt4);
    vui::raiseControlEvent(panel, ctl::kModelRing, vui::Event::Commit, kKt4);
    click(panel, ctl::kLanguage0 + kGerman);
    click(panel, ctl::kStart); // the images are extracted before the boot loader is looked for
    for (const auto& e : fs::directory_iterator(dir / "work"))
        fs::copy_file(e.path(), run / "images" / e.path().filename());
    EXPECT_TRUE(closeLoaderWindow());
    fs::copy_file(dir / "loader.ini", run / "loader.ini");
}

TEST(LoaderLocaleFiles, EveryFileIsTheSameWhateverTheLocale) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    auto results = vk::testing::runUnderEveryLocale(kLoaderChildTest, tmp.path().toStdString());
    // The versions, the 13 images and the choices.
    EXPECT_EQ(results[0].size(), 15u);
    EXPECT_TRUE(results[0].contains("images/dv8-M_1.07.hex"));
    EXPECT_EQ(results[0]["loader.ini"], "4\n1\n2\n");
    for (std::size_t r = 1; r < results.size(); ++r)
        EXPECT_TRUE(results[r] == results[0]) << vk::testing::kRunLocales[r].name << " differs from \"C\"";
}

} // namespace
} // namespace vk::loader::ui::test
