// The instrument transfers' questions, as the shell installs them: the replace question and the
// file-save dialog in the program's words.
#include "display_ui_fixture.h"

#include "instrument/instrument_hooks.h"

namespace vk::testing {

TEST_F(DisplayUiTest, TransferQuestionsUseTheProgramsWords) {
    auto& hooks = instrument::instrumentHooks();
    prompter_.no().yes().file("/tmp/chosen.trc");
    EXPECT_FALSE(hooks.confirmReplace());
    EXPECT_TRUE(hooks.confirmReplace());
    EXPECT_EQ(hooks.chooseSaveFile("A.TRC"), std::optional<std::filesystem::path>("/tmp/chosen.trc"));
    const auto& asked = prompter_.asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Save");
    EXPECT_EQ(asked[0].text, "File already exists !   Replace existing file ?\n");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(asked[2].title, "Save");
    EXPECT_EQ(asked[2].file.pattern, "A.TRC");
    EXPECT_FALSE(asked[2].file.confirmOverwrite);
}

} // namespace vk::testing
