// What the user sees after the firmware check closed the session: the loader started with its
// argument vector, or a message and the maker's page, in the language in force.
#include "instrument/firmware_check.h"
#include "platform/ui/scripted_prompter.h"
#include "shell/firmware/firmware_upgrade.h"
#include "shell/main_window/shell_services.h"
#include "shell/text/language_state.h"

#include <gtest/gtest.h>

namespace vk::shell {
namespace {

using instrument::FirmwareUpgrade;
using instrument::UpgradeRoute;

struct Recorded {
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    std::vector<std::string> pages;
    bool startWorks = true;
};

class FirmwareUpgradeTest : public ::testing::Test {
protected:
    FirmwareUpgradeTest() : prompterScope_(prompter_), services_(recordingServices()) {}
    ~FirmwareUpgradeTest() override { languageState().langue = kEnglish; }

    ShellServices recordingServices() {
        ShellServices s;
        s.launcher.start = [this](const std::string& program, const std::vector<std::string>& args) {
            rec_.started.emplace_back(program, args);
            return rec_.startWorks ? std::optional<std::int64_t>(42) : std::nullopt;
        };
        s.openUrl = [this](const std::string& url) {
            rec_.pages.push_back(url);
            return true;
        };
        return s;
    }

    Recorded rec_;
    ui::ScriptedPrompter prompter_;
    ui::ScopedPrompter prompterScope_;
    ScopedShellServices services_;
};

TEST_F(FirmwareUpgradeTest, TheLoaderStartsWithTheImageAsItsOnlyArgument) {
    showFirmwareUpgrade(FirmwareUpgrade{UpgradeRoute::StartLoader, 9});
    ASSERT_EQ(rec_.started.size(), 1u);
    EXPECT_EQ(rec_.started[0].first, instrument::loaderProgramPath().string());
    EXPECT_EQ(rec_.started[0].second, std::vector<std::string>{"9"});
    EXPECT_TRUE(prompter_.asked().empty());
    EXPECT_TRUE(rec_.pages.empty());
}

TEST_F(FirmwareUpgradeTest, AMissingContainerOrLoaderSendsTheUserToTheFirmwarePage) {
    languageState().langue = kFrench;
    showFirmwareUpgrade(FirmwareUpgrade{UpgradeRoute::ContainerMissing, 0});
    EXPECT_TRUE(rec_.started.empty());
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].title, "Erreur");
    EXPECT_EQ(prompter_.asked()[0].text, lancerProc3.french);
    ASSERT_EQ(rec_.pages.size(), 1u);
    EXPECT_NE(rec_.pages[0].find("/fr/"), std::string::npos);

    // German reads the English texts of this bilingual message.
    languageState().langue = kGerman;
    rec_.startWorks = false;
    showFirmwareUpgrade(FirmwareUpgrade{UpgradeRoute::StartLoader, 4});
    ASSERT_EQ(prompter_.asked().size(), 2u);
    EXPECT_EQ(prompter_.asked()[1].title, "Error");
    EXPECT_EQ(prompter_.asked()[1].text, lancerProc3.english);
    EXPECT_NE(rec_.pages.back().find("/en/"), std::string::npos);
}

TEST_F(FirmwareUpgradeTest, AnOldPavonaIvOpensItsDownloadPageAndWarns) {
    showFirmwareUpgrade(FirmwareUpgrade{UpgradeRoute::PavonaDownload, -1});
    EXPECT_TRUE(rec_.started.empty());
    ASSERT_EQ(rec_.pages.size(), 1u);
    EXPECT_NE(rec_.pages[0].find("pavona"), std::string::npos);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].title, "Warning !");
    EXPECT_EQ(prompter_.asked()[0].text, lancerProc3.english);
}

} // namespace
} // namespace vk::shell
