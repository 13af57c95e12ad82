// Control looks beyond the common attributes: progress bar colour, bold text, appending to a
// text box.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "platform/ui/control_style.h"
#include "ui_fixture.h"

namespace vk::ui::test {
namespace {

// Drives the style setters on panel 1 of the fixture and reads each look back through its getter;
// bold and the text box are also checked on the Qt widget itself. Controls 14 and 20 come with the
// panel, while the text box is created at run time. Each call that fails is told apart by its
// status code.
TEST_F(UiTest, BarColourBoldTextAndAppendedText) {
    int p = load(1);
    EXPECT_EQ(setBarColour(p, 20, 0xFF0000), kOk);
    EXPECT_EQ(barColour(p, 20), 0xFF0000);
    EXPECT_EQ(setBarColour(p, 20, 0x00FF00), kOk);
    EXPECT_EQ(barColour(p, 20), 0x00FF00);

    EXPECT_FALSE(isTextBold(p, 14));
    EXPECT_EQ(setTextBold(p, 14, true), kOk);
    EXPECT_TRUE(isTextBold(p, 14));
    EXPECT_TRUE(controlWidget(p, 14)->font().bold());
    setTextBold(p, 14, false);
    EXPECT_FALSE(isTextBold(p, 14));

    const int box = newControl(p, "textbox", "Log", 10, 10);
    ASSERT_GT(box, 0);
    // Height 40 is far too low for the 52 lines that follow, so the end can only show by
    // scrolling.
    setControlHeight(p, box, 40);
    setValue(p, box, "first\n");
    std::string many;
    for (int i = 0; i < 50; ++i)
        many += "line\n";
    EXPECT_EQ(appendText(p, box, many), kOk);
    EXPECT_EQ(appendText(p, box, "last µ\n"), kOk);
    EXPECT_EQ(stringValue(p, box), "first\n" + many + "last µ\n");
    auto* edit = qobject_cast<QPlainTextEdit*>(controlWidget(p, box));
    ASSERT_NE(edit, nullptr);
    // The cursor stands in for the scroll position.
    EXPECT_TRUE(edit->textCursor().atEnd()) << "the view follows the end";

    // Controls without the look, and missing controls.
    EXPECT_EQ(setBarColour(p, 14, 0xFF0000), kErrNotApplicable);
    EXPECT_EQ(barColour(p, 14), 0u);
    EXPECT_EQ(appendText(p, 20, "x"), kErrNotApplicable);
    EXPECT_EQ(appendText(p, 99, "x"), kErrBadControl);
    EXPECT_EQ(setTextBold(p, 99, true), kErrBadControl);
    EXPECT_FALSE(isTextBold(p, 99));
}

} // namespace
} // namespace vk::ui::test
