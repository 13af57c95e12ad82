// The cursor read-outs (ValCurseur) and the scales strip of offscreen graph windows holding
// synthetic traces. Expected texts are worked out by hand from the read-out rules.
#include "display_ui_fixture.h"

#include "shell/display/legend.h"
#include "shell/display/readouts.h"

namespace vk::testing {
namespace {

namespace d = shell::display;
using ui::Event;

// Both commands are toggles: a test that needs the strip built anew sends the same one twice.
constexpr int kDeltaId = 51, kScalesId = 52;
// The micro sign as its two UTF-8 bytes, so the expected texts do not depend on the encoding the
// compiler assumes for this source.
const std::string kMicro = "\xC2\xB5";

using Texts = std::array<std::string, d::ReadoutCount>;

class ReadoutTest : public DisplayUiTest {
protected:
    // Window with one trace of 1000 samples of value 150 (raw), cursor 1 on point 250, delta
    // cursors 2 and 3 at (200, 175) and (700, 75).
    int windowWith(const files::TraceDescriptor& desc, int kind = 0) {
        const int w = newWindow();
        // Set before any read-out is written, since the kind decides how the texts are formed.
        info(w).kind = kind;
        const int plot = addTrace(w, 0, desc, std::vector<double>(1000, 150));
        shell::AfficheLegende();
        EXPECT_TRUE(graphOf(w).setCursorIndex(1, plot, 250));
        // Cursors 2 and 3 do not exist until this command raises the cursor count from 1 to 3, so
        // their positions can only be set afterwards.
        display(kDeltaId);
        graphOf(w).setCursorPosition(2, 200, 175);
        graphOf(w).setCursorPosition(3, 700, 75);
        // Commit writes the texts of cursor 1 as well as the delta ones; ValueChanged would leave
        // cursor 1's as they were.
        shell::ValCurseur(panel(w), 2, Event::Commit, 0, 0);
        return w;
    }

    // Needs the delta cursors switched on: without them the entries from X1 onwards hold control
    // number 0 and there is no text to read.
    Texts texts(int w) {
        Texts t;
        for (int r = 0; r < d::ReadoutCount; ++r)
            t[static_cast<std::size_t>(r)] = readout(w, r);
        return t;
    }
};

// Raw values are multiplied by the gain and the descriptor's position of 125 is not subtracted:
// 150 x 0.02 = 3 V. Likewise dY = (175 - 75) x 0.02 = 2 V, and 1/dX = 1 / 500 microseconds = 2
// kHz.
TEST_F(ReadoutTest, TimeAxisTraceInVolts) {
    const int w = windowWith(volts(0.02, 1e-6));
    // X, Y, X1, X2, dX, Y1, Y2, dY, 1/dX
    const Texts expected{"X =  250.00 " + kMicro + "s",
                         "Y =   3.0000 V",
                         "X1 =  200.00 " + kMicro + "s",
                         "X2 =  700.00 " + kMicro + "s",
                         "dX =  500.00 " + kMicro + "s",
                         "Y1 =   3.5000 V",
                         "Y2 =   1.5000 V",
                         "dY =   2.0000 V",
                         "1/dX =  2.0000 kHz"};
    EXPECT_EQ(texts(w), expected);
    // Cursor 1's texts and dY, 1/dX take the trace's colour; X1 and X2 keep the cursors'.
    const int p = panel(w);
    EXPECT_EQ(ui::textColour(p, info(w).readoutText[d::X]), kColours[0]);
    EXPECT_EQ(ui::textColour(p, info(w).readoutText[d::DY]), kColours[0]);
    EXPECT_EQ(ui::textColour(p, info(w).readoutText[d::InvDX]), kColours[0]);
    EXPECT_EQ(ui::textColour(p, info(w).readoutText[d::X1]), kColours[6]);
    EXPECT_EQ(ui::textColour(p, info(w).readoutText[d::X2]), kColours[7]);
}

TEST_F(ReadoutTest, SampleIndexAxisInRawUnits) {
    // Without a unit or a time step of its own, the trace is read in sample numbers and raw
    // values. Cursor 1's Y is a whole number, while the free cursors' Y values carry decimals, and
    // 1/dX stays empty.
    files::TraceDescriptor raw;
    raw.secondsPerDivision = 1000;
    const int w = windowWith(raw);
    const Texts expected{"X =     250",  "Y =     150",  "X1 =     200",
                         "X2 =     700", "dX =     500", "Y1 = 175.000",
                         "Y2 = 75.000",  "dY = 100.000", ""};
    EXPECT_EQ(texts(w), expected);
}

TEST_F(ReadoutTest, UncalibratedTraceAndAveragePowerColours) {
    auto desc = volts(0.02, 1e-6);
    // The flag only adds the ">" mark; the value is still 150 x 0.02 = 3 V.
    desc.kindFlag = 1;
    const int w = windowWith(desc);
    EXPECT_EQ(readout(w, d::Y), "Y = > 3.0000 V");
    EXPECT_EQ(readout(w, d::Y1), "Y1 = > 3.5000 V");

    // Average power (a computed result, values already in the unit): cursor-1 colour.
    const int p = newWindow();
    info(p).kind = 12;
    const int plot = addTrace(p, 0, volts(0.02, 1e-6), std::vector<double>(1000, 2.5));
    shell::AfficheLegende();
    graphOf(p).setCursorIndex(1, plot, 4);
    shell::ValCurseur(panel(p), 2, Event::Commit, 0, 0);
    // The gain of 0.02 is not applied for this kind; it would turn 2.5 into 0.05 V.
    EXPECT_EQ(readout(p, d::Y), "Y =   2.5000 V");
    EXPECT_EQ(ui::textColour(panel(p), info(p).readoutText[d::Y]), kColours[9]);
}

TEST_F(ReadoutTest, RecorderDatesFromThePageRecords) {
    auto desc = volts(0.02, 0.001);
    const int w = newWindow();
    info(w).kind = 19;
    shell::RecorderTimeRecord page;
    page.startTime = 1300000000; // 13/03/2011 07:06:40
    page.blockEndTime = 1300000100;
    // 100000 samples of 0.001 s fill the 100 s between the two stamps. The date counts from the
    // start time: point 1500 adds 1.5 s to 07:06:40.
    page.samplesPerBlock = 100000;
    info(w).recorderTimes = {page};
    const int plot = addTrace(w, 0, desc, std::vector<double>(2000, 150));
    graphOf(w).setCursorIndex(1, plot, 1500);
    shell::ValCurseur(panel(w), 2, Event::Commit, 0, 0);
    EXPECT_EQ(readout(w, d::X), "13/03/2011 07:06:41.500");
    shell::options::optionsState().FormatDate = shell::options::kDateAmerican;
    shell::ValCurseur(panel(w), 2, Event::Commit, 0, 0);
    EXPECT_EQ(readout(w, d::X), "03/13/2011 07:06:41.500 AM");
}

TEST_F(ReadoutTest, EmptyTextsOffAPointAndNothingForOtherPanelsOrHiddenStrip) {
    const int w = windowWith(volts(0.02, 1e-6));
    const Texts before = texts(w);

    // Another panel, or the Commit of another window: nothing is written.
    const int other = newWindow();
    shell::ValCurseur(panel(w), 2, Event::Commit, 0, 0); // w is not the active window now
    EXPECT_EQ(texts(w), before);
    ui::setActivePanel(panel(w));
    ASSERT_EQ(shell::shellState().grafic, w);
    (void)other;

    // Cursor 1 on no point: all nine texts empty.
    graphOf(w).setCursorMode(1, graph::CursorMode::Free);
    graphOf(w).setCursorPosition(1, 10, 10);
    shell::ValCurseur(panel(w), 2, Event::Commit, 0, 0);
    EXPECT_EQ(texts(w), Texts{});

    // Moving a delta cursor (value changed) refreshes only the delta read-outs.
    graphOf(w).setCursorMode(1, graph::CursorMode::SnapToPoint);
    // Cursor 1 is on a point again, yet its X text is expected to stay empty below, because the
    // event sent is ValueChanged and not Commit.
    graphOf(w).setCursorIndex(1, trace(w, 0).descriptor.plotHandle, 250);
    graphOf(w).setCursorPosition(3, 600, 75);
    shell::ValCurseur(panel(w), 2, Event::ValueChanged, 0, 0);
    EXPECT_EQ(readout(w, d::X), "");
    EXPECT_EQ(readout(w, d::X2), "X2 =  600.00 " + kMicro + "s");
}

TEST_F(ReadoutTest, StripShowsLegendLinesAndGivesItsWidthBack) {
    const int w = newWindow();
    auto first = volts(0.02, 1e-6); // 0.5 V per division, 100 µs per division
    auto second = volts(0.08, 1e-6);
    second.comment = "probe 2";
    addTrace(w, 0, first, std::vector<double>(1000, 150));
    // Slot 1 is left empty on purpose: the number and the height of a legend line follow the slot,
    // not the count of traces, so this one reads "3:" and sits two lines down at 14 * 2 + 16 = 44.
    addTrace(w, 2, second, std::vector<double>(1000, 150));
    shell::AfficheLegende();
    shell::AfficheLegende(); // again: no second line
    const int p = panel(w);
    auto& W = info(w);
    // Both scales are per division: 25 x 0.02 = 0.5 V and 100 x 1e-6 s = 100 microseconds.
    EXPECT_EQ(text(w, W.legendText[0]), "1: 500.0 mV    100.000000 " + kMicro + "s");
    EXPECT_EQ(text(w, W.legendText[2]), "3: 2.0 V    100.000000 " + kMicro + "s");
    EXPECT_EQ(W.legendText[1], 0);
    EXPECT_EQ(ui::textColour(p, W.legendText[2]), kColours[2]);
    EXPECT_EQ(ui::controlRect(p, W.legendText[2]).top, 14 * 2 + 16);
    // A trace without a comment still has an indicator control, only hidden.
    EXPECT_FALSE(ui::isVisible(p, W.commentIndicator[0]));
    EXPECT_TRUE(ui::isVisible(p, W.commentIndicator[2]));
    EXPECT_EQ(ui::tooltip(p, W.commentIndicator[2]), "probe 2");
    EXPECT_EQ(ui::controlRect(p, 2).left, d::kStripWidth);
    EXPECT_EQ(ui::controlRect(p, 3).left, d::kStripWidth + 3);
    EXPECT_EQ(text(w, W.stripHeading), "Scales");
    // Both values are kept now because hiding the strip widens the graph and sets the fields
    // behind W, a reference to the live window record, to 0.
    const int graphWidth = ui::controlRect(p, 2).width;
    const int oldIndicator = W.commentIndicator[2];

    display(kScalesId); // hide
    EXPECT_EQ(W.stripWidth, 0);
    EXPECT_EQ(W.legendText, (std::array<int, 5>{}));
    EXPECT_EQ(W.commentIndicator, (std::array<int, 5>{}));
    EXPECT_EQ(W.readoutText[d::X], 0);
    EXPECT_EQ(W.stripHeading, 0);
    // Clearing the stored number is not enough: the control itself must be gone, or each hide and
    // show would leave one more on the panel.
    EXPECT_FALSE(ui::isControl(p, oldIndicator));
    EXPECT_EQ(ui::controlRect(p, 2).left, 0);
    EXPECT_EQ(ui::controlRect(p, 2).width, graphWidth + d::kStripWidth);
    EXPECT_EQ(ui::controlRect(p, scrollBar()).left, 0);
    for (int m = 3; m <= 7; ++m)
        EXPECT_EQ(ui::controlRect(p, m).left, 3);

    display(kScalesId); // show: one line and one indicator per trace again
    EXPECT_EQ(W.stripWidth, d::kStripWidth);
    EXPECT_EQ(ui::controlRect(p, 2).left, d::kStripWidth);
    EXPECT_EQ(ui::controlRect(p, 2).width, graphWidth);
    // The scroll bar starts one pixel left of the graph while the strip is shown, but both start
    // at 0 when it is hidden.
    EXPECT_EQ(ui::controlRect(p, scrollBar()).left, d::kStripWidth - 1);
    EXPECT_NE(W.legendText[0], 0);
    EXPECT_NE(W.legendText[2], 0);
    EXPECT_NE(W.commentIndicator[2], 0);
    EXPECT_EQ(W.commentIndicator[1], 0);
    EXPECT_NE(W.readoutText[d::X], 0);
}

TEST_F(ReadoutTest, PersistenceAndRecorderStripControls) {
    const int w = newWindow();
    // The strip's controls are made for the window's kind when it is shown, so it is hidden, the
    // kind changed, and the strip shown again.
    display(kScalesId);
    info(w).kind = 18;
    display(kScalesId);
    ASSERT_NE(info(w).refControl, 0);
    const int p = panel(w);
    EXPECT_EQ(ui::label(p, info(w).refControl), "Ref");
    EXPECT_EQ(ui::intValue(p, info(w).refControl), 1);
    EXPECT_EQ(ui::controlRect(p, info(w).refControl).top, d::kRefControl.top);

    // The read-outs follow the trace chosen in Ref, at cursor 1's position in the map.
    auto desc = volts(0.02, 1e-5); // 1 ms per division
    // The line only supplies a plot handle so that slot 0 counts as in use. The expected texts
    // come from the cursor position: 500 x 1e-5 s = 5 ms and 50 x 0.02 = 1 V.
    desc.plotHandle = graphOf(w).plotLine(0, 0, 1, 1, 0);
    trace(w, 0).descriptor = desc;
    graphOf(w).setCursorPosition(1, 500, 50);
    shell::ValCurseur(p, 2, Event::Commit, 0, 0);
    EXPECT_EQ(readout(w, d::X), "X =  5.0000 ms");
    EXPECT_EQ(readout(w, d::Y), "Y =   1.0000 V");
    // Ref counts from 1, so 2 selects slot 1. The Commit raised on the control refreshes the
    // read-outs without a direct call to ValCurseur.
    ui::setValue(p, info(w).refControl, 2); // an empty slot
    ui::raiseControlEvent(p, info(w).refControl, Event::Commit);
    EXPECT_EQ(readout(w, d::X), "");
    EXPECT_EQ(readout(w, d::Y), "");

    const int r = newWindow();
    display(kScalesId);
    // The same hide, change and show order as above; a recorder gets its own heading and no Ref
    // control.
    info(r).kind = 19;
    display(kScalesId);
    EXPECT_EQ(text(r, info(r).stripHeading), "Recording duration");
    EXPECT_EQ(ui::controlRect(panel(r), info(r).stripHeading).left, 20);
    EXPECT_EQ(info(r).refControl, 0);
}

} // namespace
} // namespace vk::testing
