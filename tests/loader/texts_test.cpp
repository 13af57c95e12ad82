// The loader's texts: the shipped English ones byte for byte, and the handheld's instructions.
#include <gtest/gtest.h>

#include "loader/image_table.h"
#include "loader/loader_settings.h"
#include "loader/loader_texts.h"
#include "loader/progress_display.h"

namespace vk::loader {
namespace {

TEST(LoaderTexts, EnglishTextsAsShipped) {
    EXPECT_EQ(text(TextId::MauvaisFichierDV, 1),
              "Incorrect file VERS.DV.\n\nFile invalid. Download update on support site.");
    EXPECT_EQ(text(TextId::BranchUSB, 1),
              "Connect USB cable between PC and oscilloscope.\nUSB drivers are available in "
              "directory 'Trelbury\\DriverUSB'.\n\nThen press OK to continue.");
    EXPECT_EQ(text(TextId::ErreurTransfert, 1), "\nTransfer interrupted ...\n");
    EXPECT_EQ(text(TextId::Quitter, 1), "__Quit");
    EXPECT_EQ(windowTitle(), "Loader for KORVAL oscilloscopes v3.1");
    EXPECT_EQ(bootOnText("ttyUSB0"), "Boot : On - ttyUSB0 detected");
    EXPECT_EQ(text(TextId::Erreur, 7), "Error"); // an unknown language reads as English
}

TEST(LoaderTexts, EveryTextInEveryLanguage) {
    for (int id = 0; id <= static_cast<int>(TextId::ErreurTransfert); ++id)
        for (int lang = 0; lang < kLanguageCount; ++lang)
            EXPECT_FALSE(text(static_cast<TextId>(id), lang).empty()) << id << " " << lang;
}

TEST(LoaderTexts, HandheldInstructionsSpeakOfItsOwnBootLoader) {
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        const auto all = instructionText(11, lang);
        EXPECT_NE(all.find("Quillaven Bootloader"), std::string::npos) << lang;
        EXPECT_NE(all.find("TRIG"), std::string::npos) << lang;
        EXPECT_EQ(all.find(".hex"), std::string::npos) << lang;
        EXPECT_EQ(all.find("BOOTLOAD'"), std::string::npos) << lang;
    }
}

TEST(ProgressDisplay, TimerReadOuts) {
    TransferTicker ticker(1.0);
    auto first = ticker.tick(10240);
    EXPECT_EQ(first.elapsed, "00:01");
    EXPECT_DOUBLE_EQ(first.kilobytesPerSecond, 10.0);
    for (int i = 0; i < 63; ++i)
        ticker.tick(1048576);
    auto later = ticker.tick(2 * 1048576);
    EXPECT_EQ(later.elapsed, "01:05");
    EXPECT_DOUBLE_EQ(later.kilobytesPerSecond, 1024.0);
    EXPECT_DOUBLE_EQ(later.megabytes, 2.0);
    EXPECT_EQ(elapsedText(6000), "100:00");
    EXPECT_EQ(percentLabel(42), "42 %");
    EXPECT_EQ(sizeLabel(1048576 + 524288), "/ 1.500 MBytes");
    EXPECT_EQ(versionText(3.05), "v3.05");
}

} // namespace
} // namespace vk::loader
