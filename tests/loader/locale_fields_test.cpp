// The loader's numeric fields, in a loader started as a user's desktop starts it: in the "C" locale
// and in the French and German ones, whose numbers take a decimal comma. The speed and megabytes
// fields show their numbers with a point, as the texts beside them, before and after a transfer.
#include "loader_ui_fixture.h"
#include "platform/ui/ui.h"
#include "sim_rig.h"
#include "support/locale_runs.h"

#include <QAbstractSpinBox>
#include <QTemporaryDir>
#include <fmt/format.h>

namespace vk::loader::ui::test {
namespace {

namespace vui = vk::ui;

constexpr const char* kFieldsChildTest = "LoaderLocaleFieldsRun.DISABLED_FieldsShowAPoint";

using LoaderLocaleFieldsRun = LoaderUiTest;

// What a numeric field shows.
std::string shownText(int panel, int control) {
    auto* spin = qobject_cast<QAbstractSpinBox*>(vui::controlWidget(panel, control));
    return spin ? spin->text().toStdString() : "(not a numeric field)";
}

// Each field shows its value as the programs' own texts do: fixed, its decimals, a point.
void expectFieldsShowAPoint(int panel) {
    struct Field {
        int control;
        int decimals;
    };
    for (const Field f : {Field{ctl::kSpeed, 1}, Field{ctl::kMegabytes, 3}})
        EXPECT_EQ(shownText(panel, f.control),
                  fmt::format("{:.{}f}", vui::doubleValue(panel, f.control), f.decimals))
            << "control " << f.control;
}

// Run by the parent test below, once for each locale.
TEST_F(LoaderLocaleFieldsRun, DISABLED_FieldsShowAPoint) {
    ASSERT_FALSE(vk::testing::runFolder().empty())
        << "started by LoaderLocaleFields.NumbersTakeAPointWhateverTheLocale only";
    vk::testing::expectStartedAsTheProgramsStart();
    ASSERT_FALSE(HasFatalFailure());
    auto contents = vk::loader::test::smallContainer();
    contents.images[0] = vk::loader::test::hexImage(2200); // 99,013 bytes: 0.094 MBytes
    writeContainer(contents);
    vk::loader::test::SimRig sim({"--kind", "hex"});
    ASSERT_TRUE(sim.ready());
    ports = [&] { return std::vector<PortCandidate>{sim.loaderPort()}; };
    open(0);
    EXPECT_EQ(shownText(panel, ctl::kMegabytes), "0.000");
    expectFieldsShowAPoint(panel);

    click(panel, ctl::kStart);
    const int popupPanel = vui::topPopupPanel();
    ASSERT_GT(popupPanel, 0);
    sim.command("banner");
    ASSERT_TRUE(pumpUntil([&] { return vui::intValue(panel, ctl::kBootLight) == 1; }));
    click(popupPanel, popup::kOk);
    vui::raiseControlEvent(panel, ctl::kTimer, vui::Event::TimerTick);
    ASSERT_TRUE(pumpUntil([&] { return !vui::isDimmed(panel, ctl::kStart); }, 15s));
    EXPECT_EQ(vui::intValue(panel, ctl::kProgress), 100);

    // The field and the size label beside it agree.
    EXPECT_EQ(shownText(panel, ctl::kMegabytes), "0.094");
    EXPECT_EQ(vui::label(panel, ctl::kMegabytes), "/ " + shownText(panel, ctl::kMegabytes) + " MBytes");
    expectFieldsShowAPoint(panel);
}

TEST(LoaderLocaleFields, NumbersTakeAPointWhateverTheLocale) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    vk::testing::runUnderEveryLocale(kFieldsChildTest, tmp.path().toStdString());
}

} // namespace
} // namespace vk::loader::ui::test
