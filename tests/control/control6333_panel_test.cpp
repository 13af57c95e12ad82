// The KT6333 Control panel offscreen on the fake session: the bytes each commit sends, the run/stop
// coding, the read-back on opening and after a refused command, and the unlock at close.
#include "control/older/control6333_panel.h"
#include "control/older/older_ids.h"
#include "older_fixture.h"
#include "platform/ui/controls.h"
#include "shell/options/options_hooks.h"

#include <gtest/gtest.h>

using namespace vk::instrument;
namespace ui = vk::ui;
namespace c = vk::control::older::control6333;
using ui::Event;

namespace {

// These tests open the KT6333 panel through the options hook on a scripted fake device, then act
// on it through control events and compare the exact writes that follow. The fixture holds the
// device and the panel handle; the instrument globals hold the run state and session that the
// tests read beside the panel's values. The answers given before opening serve every later
// read-back too, so a control that was changed on the panel returns to them. Each test first
// asserts that the panel opened, since all later calls need its handle.
class Control6333Test : public vk::testing::OlderDialogTest {
protected:
    Control6333Test() {
        device_ = connectFake();
        // The family code and all the answers below are in place before the hook runs, because
        // opening the panel already queries the instrument.
        instrumentGlobals().SetUp.FamilyCode = kFamilyKT6333;
        // The read-back: channel 1 at 1.6 V, the 1 ms interval, source CH2, normal mode, running.
        for (const auto& [q, r] :
             std::initializer_list<std::pair<const char*, const char*>>{{":SENS:VOLT1:PTP?\n", "1.6\n"},
                                                                        {":INP1:COUP?\n", "AC\n"},
                                                                        {":SENS:VOLT2:PTP?\n", "16\n"},
                                                                        {":INP2:COUP?\n", "DC\n"},
                                                                        {":SENS:VOLT3:PTP?\n", "16\n"},
                                                                        {":INP3:COUP?\n", "DC\n"},
                                                                        {":SENS:VOLT4:PTP?\n", "16\n"},
                                                                        {":INP4:COUP?\n", "DC\n"},
                                                                        {":SENS:SWE1:TINT?\n", "1E-3\n"},
                                                                        {":TRIG:SOUR?\n", "INT2\n"},
                                                                        {":TRIG:SLOP?\n", "POS\n"},
                                                                        {":TRIG:FILT:HPAS?\n", "1\n"},
                                                                        {":TRIG:ATR?\n", "0\n"},
                                                                        {":TRIG:LEV:AUTO?\n", "0\n"},
                                                                        {":INIT:CONT:NAME?\n", "EDGE,1\n"}})
            device_->answer(q, r);
        vk::shell::options::optionsHooks().openControl6333Panel();
        // The hook's result is not used, so the handle is taken from the top pop-up. It is 0 when
        // no pop-up is open, which is why each test begins by asserting a value above 0.
        panel_ = ui::topPopupPanel();
    }

    // The writes made by a commit of control with value v.
    std::vector<std::string> commit(int control, int v = 0) {
        // The device keeps every write since it was connected. The count taken here cuts off the
        // opening's lock and queries, so the caller sees what this one commit sent.
        const auto before = device_->writes().size();
        // Controls numbered below FirstRange are committed without setting a value, so v has no
        // effect for them.
        if (control >= c::FirstRange) ui::setValue(panel_, control, v);
        ui::raiseControlEvent(panel_, control, Event::Commit);
        const auto all = device_->writes();
        return {all.begin() + static_cast<long>(before), all.end()};
    }

    std::shared_ptr<vk::link::FakeDevice> device_;
    int panel_ = 0;
};

using Writes = std::vector<std::string>;

} // namespace

TEST_F(Control6333Test, OpeningLocksTheFrontPanelAndReadsTheSettings) {
    ASSERT_GT(panel_, 0);
    EXPECT_EQ(ui::panelNumber(panel_), c::Panel);
    // The lock comes before the first query of the read-back.
    EXPECT_EQ(device_->writes().front(), ":SYST:KLOC ON\n");
    // The answer 1.6 for channel 1 becomes ring value 5, the same value that sends 1.6V in the
    // commit test below. The twin has to show the same number.
    EXPECT_EQ(ui::intValue(panel_, c::FirstRange), 5);
    EXPECT_EQ(ui::intValue(panel_, c::FirstRangeTwin), 5);
    EXPECT_EQ(ui::intValue(panel_, c::FirstCoupling), 0);
    EXPECT_EQ(ui::intValue(panel_, c::TimeBase), 10);
    EXPECT_EQ(ui::intValue(panel_, c::TimeBaseTwin), 10);
    EXPECT_EQ(ui::intValue(panel_, c::TriggerSource), 1);
    EXPECT_EQ(ui::intValue(panel_, c::TriggerSlope), 1);
    EXPECT_EQ(ui::intValue(panel_, c::TriggerCoupling), 2);
    EXPECT_EQ(ui::intValue(panel_, c::TriggerMode), 1);
    // The run state is inverted against the instrument's flag: the reply "EDGE,1" means running
    // and is kept as 0, while 1 means stopped.
    EXPECT_EQ(instrumentGlobals().SetUp.runState, 0);
}

TEST_F(Control6333Test, EachCommitSendsTheFamilysBytes) {
    ASSERT_GT(panel_, 0);
    // Channels count from 0 on the panel and from 1 in the commands, so FirstRange + 1 addresses
    // VOLT2 and FirstCoupling + 3 addresses INP4.
    EXPECT_EQ(commit(c::FirstRange + 1, 5), Writes{":SENS:VOLT2:PTP 1.6V\n"});
    EXPECT_EQ(commit(c::FirstCoupling + 3, 2), Writes{":INP4:COUP GRO\n"});
    EXPECT_EQ(commit(c::TimeBase, 10), Writes{":SENS:SWE1:TINT 1E-3\n"});
    EXPECT_EQ(commit(c::TriggerSource, 4), Writes{":TRIG:SOUR LINE\n"});
    // One coupling value can set two things, the coupling and the filter, and both go out in a
    // single write.
    EXPECT_EQ(commit(c::TriggerCoupling, 3), Writes{":TRIG:COUP AC;FILT ON\n"});
    EXPECT_EQ(commit(c::TriggerSlope, 1), Writes{":TRIG:SLOP POS\n"});
    EXPECT_EQ(commit(c::TriggerSlope, 0), Writes{":TRIG:SLOP NEG\n"});
    EXPECT_TRUE(messages_.empty());
    // A value change moves the twins only.
    ui::setValue(panel_, c::FirstRange + 2, 7);
    ui::raiseControlEvent(panel_, c::FirstRange + 2, Event::ValueChanged);
    ui::setValue(panel_, c::TimeBase, 3);
    ui::raiseControlEvent(panel_, c::TimeBase, Event::ValueChanged);
    EXPECT_EQ(ui::intValue(panel_, c::FirstRangeTwin + 2), 7);
    EXPECT_EQ(ui::intValue(panel_, c::TimeBaseTwin), 3);
    // The last write is still the slope commit from above, so the two value changes sent nothing.
    // Bytes go out on Commit, not while the user is still turning a ring.
    EXPECT_EQ(device_->writes().back(), ":TRIG:SLOP NEG\n");
}

TEST_F(Control6333Test, RunStopInTheFamilysCoding) {
    ASSERT_GT(panel_, 0);
    auto& setUp = instrumentGlobals().SetUp;
    // From running in auto mode: stop, then run again.
    EXPECT_EQ(commit(c::TriggerMode, 0), Writes{":TRIG:ATR ON\n"});
    // RunStop carries no value of its own: the command follows from the run state, so the same
    // press sends OFF from 0 and ON from 1.
    EXPECT_EQ(commit(c::RunStop), Writes{":INIT:CONT:NAME EDGE,OFF\n"});
    EXPECT_EQ(setUp.runState, 1);
    EXPECT_EQ(commit(c::RunStop), Writes{":INIT:CONT:NAME EDGE,ON\n"});
    EXPECT_EQ(setUp.runState, 0);
    // Single: each press arms one acquisition; the run state stays.
    setUp.runState = 1;
    // Choosing single mode stops the continuous sweep and arms the first acquisition in one write.
    // The state was set to 1 beforehand so that a change to 0 would show.
    EXPECT_EQ(commit(c::TriggerMode, 2), Writes{":INIT:CONT:NAME EDGE,OFF;:INIT:NAME EDGE\n"});
    EXPECT_EQ(setUp.runState, 1);
    EXPECT_EQ(commit(c::RunStop), Writes{":INIT:NAME EDGE\n"});
    EXPECT_EQ(commit(c::RunStop), Writes{":INIT:NAME EDGE\n"});
    EXPECT_EQ(setUp.runState, 1);
    // Leaving single mode means running.
    EXPECT_EQ(commit(c::TriggerMode, 1), Writes{":TRIG:ATR ON;ATR OFF\n"});
    EXPECT_EQ(setUp.runState, 0);
}

TEST_F(Control6333Test, ARefusedCommandIsReportedAndThePanelReadBack) {
    ASSERT_GT(panel_, 0);
    // With this flag the session outlives the reported error, so the panel can query again. The
    // next test leaves it unset and ends with no session and no further write.
    keepSession_ = true;
    device_->expect(":SENS:SWE1:TINT 200E-3\n", "", vk::link::kErrorIo);
    const auto sent = commit(c::TimeBase, 3);
    EXPECT_TRUE(shown(vk::link::kErrorIo));
    ASSERT_GE(sent.size(), 1u);
    // The refused write is not in the device's list, so the first entry is already the opening
    // query of the read-back.
    EXPECT_EQ(sent[0], ":SENS:VOLT1:PTP?\n");
    // The instrument kept its 1 ms interval: the panel says so again.
    EXPECT_EQ(ui::intValue(panel_, c::TimeBase), 10);
    EXPECT_EQ(ui::intValue(panel_, c::TimeBaseTwin), 10);
}

TEST_F(Control6333Test, ALostLinkIsReportedAndNothingMoreSent) {
    ASSERT_GT(panel_, 0);
    device_->expect(":SENS:SWE1:TINT 200E-3\n", "", vk::link::kErrorIo);
    EXPECT_TRUE(commit(c::TimeBase, 3).empty());
    EXPECT_TRUE(shown(vk::link::kErrorIo));
    EXPECT_FALSE(instrumentGlobals().session);
    // The panel stays until the user closes it.
    EXPECT_TRUE(ui::isPanel(panel_));
    // Close has to work without a session as well, otherwise the panel could not be removed after
    // a lost link.
    ui::raiseControlEvent(panel_, c::Close, Event::Commit);
    EXPECT_FALSE(ui::isPanel(panel_));
}

TEST_F(Control6333Test, AutosetReadsTheSettingsBack) {
    ASSERT_GT(panel_, 0);
    device_->answer("INP1?\n", "1\n").answer(":AUTOS:EXE\n*OPC?\n", "1\n");
    // The source is set to 0 without a commit, so the 1 found at the end can come only from the
    // INT2 answer read after the autoset.
    ui::setValue(panel_, c::TriggerSource, 0);
    const auto sent = commit(c::Autoset);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], "INP1?\n");
    // The autoset and its completion query travel in one write, and the read-back starts after
    // that.
    EXPECT_EQ(sent[1], ":AUTOS:EXE\n*OPC?\n");
    EXPECT_EQ(sent[2], ":SENS:VOLT1:PTP?\n");
    EXPECT_EQ(ui::intValue(panel_, c::TriggerSource), 1);
}

TEST_F(Control6333Test, CloseUnlocksAndAlwaysRemovesThePanel) {
    ASSERT_GT(panel_, 0);
    EXPECT_EQ(commit(c::Close), Writes{":SYST:KLOC OFF\n"});
    EXPECT_FALSE(ui::isPanel(panel_));

    // Again with a write that fails: the panel goes all the same.
    vk::shell::options::optionsHooks().openControl6333Panel();
    const int again = ui::topPopupPanel();
    ASSERT_GT(again, 0);
    // The unlock fails here, and the last check confirms that no pop-up remains.
    device_->expect(":SYST:KLOC OFF\n", "", vk::link::kErrorIo);
    ui::raiseControlEvent(again, c::Close, Event::Commit);
    EXPECT_FALSE(ui::isPanel(again));
    EXPECT_EQ(ui::topPopupPanel(), 0);
}
