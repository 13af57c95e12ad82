// The choices asked while a trace file is decoded: the channel of a multi-channel file (unless
// the file was just fetched for a channel) and the column of a text trace.
#include "files/fixtures.h"
#include "open_fixture.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/opener/trace_opener.h"
#include "shell/windows_files/backing_files.h"

namespace vk::files::test {
namespace {

class OpenChoice : public OpenerTest {
protected:
    // Channels 2 and 4; channel 4's samples are all 0x000A0000 (25 raw units).
    fs::path twoChannelFile() {
        Header ch2;
        ch2.unit = "V";
        Header ch4;
        ch4.unit = "\xB5V"; // Windows-1252 micro sign
        return write("pair.trc",
                     multiFile("pair.trc \xE9t\xE9", 0b1010,
                               {channelRecord(ch2, {}),
                                channelRecord(ch4, std::vector<std::uint32_t>(100000, 0xA0000u))}));
    }
};

TEST_F(OpenChoice, MultiChannelFileAsksTheChannel) {
    ASSERT_TRUE(started_);
    answerNextChoice(channel_choice::List, 1, channel_choice::Ok);
    OuvertureFichier(twoChannelFile(), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].panelNumber, channel_choice::Panel);
    EXPECT_EQ(shown[0].labels, (std::vector<std::string>{"CH2", "CH4"}));
    EXPECT_EQ(shown[0].values, (std::vector<int>{0, 1}));
    EXPECT_FALSE(shown[0].waitCursor) << "the normal cursor while the user chooses";
    EXPECT_EQ(sh().FenPrinc[channel_choice::Panel], 0) << "the panel is gone";
    EXPECT_EQ(ui::topPopupPanel(), 0);

    const Trace& t = st().waveInfo.at(0, 0);
    ASSERT_TRUE(t.inUse());
    EXPECT_EQ(t.descriptor.channel, 1);
    EXPECT_EQ(t.descriptor.pointCount, 100000);
    EXPECT_EQ(t.descriptor.unit, "\xC2\xB5V");                     // in UTF-8
    EXPECT_EQ(t.descriptor.comment, "pair.trc \xC3\xA9t\xC3\xA9"); // in UTF-8
    EXPECT_DOUBLE_EQ(std::get<DoubleSamples>(t.samples)[0], 0x20000 / 1310.72);
    EXPECT_TRUE(fs::exists(shell::backingFilePath(0, 0)));
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(ui::waitCursorShown());
}

TEST_F(OpenChoice, ChannelOfTheFetchIsNotAsked) {
    ASSERT_TRUE(started_);
    st().MemoChannel = 4;
    OuvertureFichier(twoChannelFile(), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(st().MemoChannel, 0);
    EXPECT_EQ(st().waveInfo.at(0, 0).descriptor.channel, 1);
    // The next file asks again.
    answerNextChoice(channel_choice::List, 0, channel_choice::Ok);
    OuvertureFichier(twoChannelFile(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(st().waveInfo.at(0, 1).descriptor.channel, 0);
}

TEST_F(OpenChoice, TextTraceAsksTheColumn) {
    ASSERT_TRUE(started_);
    std::string text = "Trigger\r\n2\r\n3\r\n4\r\n5\r\n6\r\nTime\tU1\tI1\r\ns\tV\tA\r\n";
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i) + ",5e-3\t1,0\t" + std::to_string(i) + ",5\r\n";
    const auto path = write("bench.tran", text);
    answerNextChoice(column_choice::List, 1, column_choice::Ok);
    EXPECT_EQ(SelectionFichier(path), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].panelNumber, column_choice::Panel);
    EXPECT_EQ(shown[0].labels, (std::vector<std::string>{"U1", "I1"}));
    EXPECT_FALSE(shown[0].waitCursor);

    const Trace& t = st().waveInfo.at(0, 0);
    ASSERT_TRUE(t.inUse());
    EXPECT_EQ(t.descriptor.kindFlag, kind_flag::Current);
    EXPECT_EQ(t.descriptor.pointCount, kTextTracePoints);
    EXPECT_DOUBLE_EQ(std::get<DoubleSamples>(t.samples)[7], 0.75);
    const auto* g = ui::graphModel(panelOf(0), shell::graph_window::Graph);
    EXPECT_EQ(g->plot(t.descriptor.plotHandle)->pointCount(), static_cast<std::size_t>(kTextTracePoints));
    // No backing file and no position marker for a text trace.
    EXPECT_FALSE(fs::exists(shell::backingFilePath(0, 0)));
    EXPECT_FALSE(ui::isVisible(panelOf(0), shell::graph_window::FirstMarker));
    EXPECT_EQ(st().nom[0], "__1 " + path.string());
}

} // namespace
} // namespace vk::files::test
