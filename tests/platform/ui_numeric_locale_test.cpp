// A real numeric control, in a program started as a user's desktop starts it: in the "C" locale and
// in the French and German ones, whose numbers take a decimal comma. It shows its value with a point,
// as every text the programs format, and reads what the user types in that form.
#include "support/locale_runs.h"
#include "ui_fixture.h"

#include <QAbstractSpinBox>

namespace vk::ui::test {
namespace {

constexpr const char* kNumericChildTest = "UiNumericLocaleRun.DISABLED_ShownAndReadWithAPoint";
constexpr int kRealNumeric = 5; // three decimals, 2.5 at first

using UiNumericLocaleRun = UiTest;

// Run by the parent test below, once for each locale.
TEST_F(UiNumericLocaleRun, DISABLED_ShownAndReadWithAPoint) {
    ASSERT_FALSE(vk::testing::runFolder().empty())
        << "started by UiNumericLocale.ShownAndReadWithAPointWhateverTheLocale only";
    vk::testing::expectStartedAsTheProgramsStart();
    ASSERT_FALSE(HasFatalFailure());
    const int p = load(1);
    auto* spin = qobject_cast<QAbstractSpinBox*>(controlWidget(p, kRealNumeric));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->text().toStdString(), "2.500");

    struct Typed {
        const char* text;
        double value;
        const char* shown;
    };
    for (const Typed& t :
         {Typed{"0.5", 0.5, "0.500"}, Typed{"-1.25", -1.25, "-1.250"}, Typed{"1234.5", 1234.5, "1234.500"}}) {
        SCOPED_TRACE(t.text);
        spin->selectAll();
        for (const char* c = t.text; *c; ++c)
            keyPress(spin, *c, Qt::NoModifier, QString(QChar(*c)));
        keyPress(spin, Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_EQ(doubleValue(p, kRealNumeric), t.value);
        EXPECT_EQ(spin->text().toStdString(), t.shown);
    }
}

TEST(UiNumericLocale, ShownAndReadWithAPointWhateverTheLocale) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    vk::testing::runUnderEveryLocale(kNumericChildTest, tmp.path().toStdString());
}

} // namespace
} // namespace vk::ui::test
