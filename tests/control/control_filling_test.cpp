// `MAJControle`: the panel filled for the connected family and model (ring items, dimming,
// visibility), and every ring value accepted by the family's driver.
#include "control_fixture.h"
#include "instrument/driver/instrument_driver.h"
#include "instrument/instrument_globals.h"
#include "shell/state/shell_state.h"

#include <QWidget>
#include <functional>

using namespace vk;
using namespace vk::instrument;
namespace cp = vk::control::cp;

namespace {

using Items = std::vector<std::string>;

// The tests connect a fake instrument described by a Model, open the Control panel on it and
// compare the rings, labels, dimming and visibility with what that model should offer. openModel
// puts the description into the shared instrument state and scripts the settings reply before
// opening, because filling and read-back both happen during the opening. Ring contents are
// compared as "label=value" strings from the base fixture. Most tests end by giving the ring
// values to the real driver of the family, which ties the panel's numbers to what the driver can
// code.
struct Model {
    const char* name;
    std::uint8_t family;
    std::int32_t modelNumber;
    double firmware;
    int mask;
    std::function<void(InstrumentState&)> flags;
    std::size_t recordSize; // current family: the record the instrument sends
};

class ControlFilling : public vk::testing::ControlTest {
protected:
    std::shared_ptr<link::FakeDevice> openModel(const Model& m) {
        auto device = connect(m.family, m.modelNumber);
        // connect has already filled in defaults such as firmware 3.0 and a channel mask, so the
        // model's own values must be written after it.
        auto& s = instrumentGlobals().SetUp;
        s.firmwareVersion = m.firmware;
        // A mask of 0 keeps the one connect derived from the model number: 15 when the number ends
        // in 4, otherwise 3, which is channels 1 and 2.
        if (m.mask) s.channelMask = m.mask;
        // The flags run last, so they can override anything set above.
        if (m.flags) m.flags(s);
        if (m.family == kFamilyCurrent) {
            // A full record with every channel on; the smaller variants all zero.
            const std::string record = m.recordSize == 1640 ? vk::testing::FullRecord::plain().bytes
                                                            : std::string(m.recordSize, '\0');
            // The record goes out as a block whose header states its length, so a model's
            // recordSize decides which layout the read-back meets. For 572 bytes the header reads
            // #40572.
            device->answer("\rSYST:SET?\r", vk::testing::blockReply(record));
        } else {
            // Families outside the current one have no settings record. They are asked item by
            // item, and recordSize is not used for them.
            answerReadBack(*device);
        }
        EXPECT_EQ(open(), 0);
        return device;
    }

    std::string firstLast(int control) const {
        // The item count stands beside the two ends so that a gap in the middle shows. For
        // example, "100 V=15 ..   5 mV=2 (14)" is complete, since 15 down to 2 makes 14 values.
        const auto all = items(control);
        if (all.empty()) return "(empty)";
        return all.front() + " .. " + all.back() + " (" + std::to_string(all.size()) + ")";
    }

    // Every item of the ring given to the driver operation: none refused.
    void everyValueAccepted(int control,
                            const std::function<link::Status(InstrumentDriver&, link::Session&, int)>& op) {
        // The driver is made afresh from the family code, but it talks through the session that
        // openModel opened, so the panel must be open first.
        const auto driver = makeInstrumentDriver(instrumentGlobals().SetUp.FamilyCode);
        // A failed assertion leaves this helper only; the calling test carries on.
        ASSERT_TRUE(driver);
        for (int i = 0; i < ui::itemCount(panel(), control); ++i) {
            // The ring must hold integers: std::get throws for another type, which ends the test
            // as a failure.
            const int v = std::get<int>(*ui::itemValue(panel(), control, i));
            // A negative status is a refusal. The check asks whether the driver accepts the value,
            // not which bytes it sends.
            EXPECT_GE(op(*driver, *instrumentGlobals().session, v), 0)
                << "control " << control << " value " << v;
        }
    }

    // The twin holds the ring's values with empty labels.
    void expectTwin(int ring, int twin) {
        Items expected;
        // Cutting at the last '=' leaves the item as it looks with an empty label: "100 V=15"
        // becomes "=15". Order and count must agree as well, not just the values.
        for (const auto& item : items(ring))
            expected.push_back(item.substr(item.rfind('=')));
        EXPECT_EQ(items(twin), expected);
    }

    void driverTakesEveryRing() {
        // Range and coupling are tried on the first channel, index 0. The other rings here belong
        // to the instrument as a whole.
        everyValueAccepted(cp::Range,
                           [](InstrumentDriver& d, link::Session& s, int v) { return d.setRange(s, 0, v); });
        everyValueAccepted(cp::TimeBase,
                           [](InstrumentDriver& d, link::Session& s, int v) { return d.setTimeBase(s, v); });
        everyValueAccepted(cp::TriggerSource, [](InstrumentDriver& d, link::Session& s, int v) {
            return d.setTriggerSource(s, v);
        });
        everyValueAccepted(cp::TriggerCoupling, [](InstrumentDriver& d, link::Session& s, int v) {
            return d.setTriggerCoupling(s, v);
        });
        everyValueAccepted(cp::TriggerMode, [](InstrumentDriver& d, link::Session& s, int v) {
            return d.setTriggerMode(s, v);
        });
        everyValueAccepted(cp::Coupling, [](InstrumentDriver& d, link::Session& s, int v) {
            return d.setInputCoupling(s, 0, v);
        });
    }
};

TEST_F(ControlFilling, Handheld805) {
    openModel({"805", kFamilyCurrent, model::k805, 2.0, 0, {}, 572});
    EXPECT_EQ(firstLast(cp::Range), "100 V=15 ..   5 mV=2 (14)");
    expectTwin(cp::Range, cp::RangeTwin);
    expectTwin(cp::TimeBase, cp::TimeBaseTwin);
    EXPECT_EQ(firstLast(cp::TimeBase), "200 s=34 .. 100 ns=6 (29)");
    EXPECT_EQ(items(cp::TriggerSource), (Items{"CH1=0", "CH2=1", "LINE=4"}));
    EXPECT_TRUE(ui::isVisible(panel(), cp::LiveView));
    // Channel arguments count from 0, so 2 is channel 3 and range(3) belongs to channel 4.
    EXPECT_TRUE(ui::isDimmed(panel(), cp::channelSwitch(2)));
    EXPECT_TRUE(ui::isDimmed(panel(), cp::range(3)));
    // No persistence choice beyond off and afterglow on this model.
    EXPECT_EQ(items(cp::Persistence), (Items{"Off=0", "Afterglow=-1"}));
    driverTakesEveryRing();
}

TEST_F(ControlFilling, Quillaven) {
    openModel({"Quillaven", kFamilyCurrent, model::k7366, 3.0, 0, [](InstrumentState& s) { s.quillaven = 1; },
               1208});
    EXPECT_EQ(firstLast(cp::Range), "200 V=16 ..   5 mV=2 (15)");
    EXPECT_EQ(firstLast(cp::TimeBase), "200 s=34 .. 100 ns=6 (29)");
    EXPECT_EQ(items(cp::TriggerSource), (Items{"Ch A=0", "Ch B=1"}));
    // This ring has no value 0: its four filters start at 1, so an item's position is not its
    // value.
    EXPECT_EQ(items(cp::TriggerCoupling), (Items{"OFF=1", "HFR=2", "LFR=3", "noise=4"}));
    EXPECT_EQ(ui::label(panel(), cp::TriggerCoupling), "Filter");
    EXPECT_FALSE(ui::isVisible(panel(), cp::NoiseReject));
    EXPECT_EQ(items(cp::bandwidth(0)), (Items{"Full=0", "1.5 MHz=2", "5 kHz=3"}));
    EXPECT_EQ(ui::label(panel(), cp::channelSwitch(0)), "Ch A");
    EXPECT_EQ(ui::label(panel(), cp::channelSwitch(1)), "Ch B");
    EXPECT_EQ(ui::label(panel(), cp::channelSwitch(2)), "");
    // Its channel switches are black.
    EXPECT_EQ(ui::textColour(panel(), cp::channelSwitch(0)), 0);
    EXPECT_EQ(ui::textColour(panel(), cp::channelSwitch(1)), 0);
    driverTakesEveryRing();
}

TEST_F(ControlFilling, Band3DrlFirmware29) {
    openModel({"DRL9676 2.9", kFamilyCurrent, model::k9676, 2.9, 0, {}, 1640});
    EXPECT_EQ(firstLast(cp::Range), "100 V=15 .. 2.5 mV=1 (15)");
    EXPECT_EQ(firstLast(cp::TimeBase), "200 s=34 .. 1 ns=0 (35)");
    // EXT stands before LINE although its value is higher. The comparison covers display order,
    // and the band 6 ring below lists LINE first.
    EXPECT_EQ(items(cp::TriggerSource), (Items{"CH1=0", "CH2=1", "EXT=5", "LINE=4"}));
    // AC is 0 and DC is 1 here, while the KT5833 ring further down has DC as 0 and AC as 1. A
    // coupling value has no meaning without its family.
    EXPECT_EQ(items(cp::TriggerCoupling),
              (Items{"AC=0", "DC=1", "LFR=2", "HFR=3", "TV-frame=4", "TV-line=5"}));
    EXPECT_EQ(items(cp::TriggerMode), (Items{"Auto=0", "Trig'd=1", "Single=2"}));
    EXPECT_EQ(items(cp::bandwidth(1)), (Items{"Full=0", "15 MHz=1", "1.5 MHz=2"}));
    EXPECT_TRUE(ui::isDimmed(panel(), cp::coupling(3)));
    EXPECT_FALSE(ui::isDimmed(panel(), cp::coupling(1)));
    EXPECT_EQ(items(cp::XChannel), (Items{"CH1=0", "CH2=1"}));
    driverTakesEveryRing();
    // Bandwidth is not part of driverTakesEveryRing, so it is tried here separately.
    everyValueAccepted(cp::Bandwidth,
                       [](InstrumentDriver& d, link::Session& s, int v) { return d.setBandwidth(s, 0, v); });
}

TEST_F(ControlFilling, Band6ChannelsOneAndFour) {
    // Mask 9 has bits 0 and 3 set, which is channels 1 and 4. Without it, model number 5502 would
    // get the default mask 3.
    openModel({"band 6, mask 9", kFamilyCurrent, 5502, 3.1, 9, {}, 1640});
    // Indices 1 and 2 are channels 2 and 3, the pair missing from the mask.
    for (const int ch : {1, 2}) {
        EXPECT_TRUE(ui::isDimmed(panel(), cp::channelSwitch(ch)));
        EXPECT_TRUE(ui::isDimmed(panel(), cp::range(ch)));
        EXPECT_TRUE(ui::isDimmed(panel(), cp::bandwidth(ch)));
    }
    EXPECT_FALSE(ui::isDimmed(panel(), cp::range(3)));
    // The sources keep their channel's number, so CH4 is 3 even as the second item. Selecting by
    // position would address the wrong channel.
    EXPECT_EQ(items(cp::TriggerSource), (Items{"CH1=0", "CH4=3", "LINE=4", "EXT=5", "EXT/5=6"}));
    EXPECT_EQ(items(cp::XChannel), (Items{"CH1=0", "CH4=3"}));
    EXPECT_EQ(items(cp::YChannel), (Items{"CH1=0", "CH4=3"}));
    // Y falls on the second channel that is present, whose value is 3.
    EXPECT_EQ(ui::intValue(panel(), cp::YChannel), 3);
    EXPECT_EQ(firstLast(cp::Range), "100 V=15 .. 2.5 mV=1 (15)");
    driverTakesEveryRing();
}

TEST_F(ControlFilling, PavonaIVWithCumulation) {
    openModel({"Pavona IV", kFamilyCurrent, model::k2936, 3.0, 9,
               [](InstrumentState& s) {
                   // Beside the mask, these flags describe the model. With them set, the
                   // persistence ring gains Cumulation and the trigger sources shrink to the two
                   // channels.
                   s.pavonaIV = 1;
                   s.upperLine = 1;
                   s.networkFramesAvailable = 1;
               },
               1360});
    EXPECT_EQ(firstLast(cp::Range), "200 V=16 .. 2.5 mV=1 (16)");
    EXPECT_EQ(items(cp::TriggerSource), (Items{"CH1=0", "CH4=3"}));
    EXPECT_EQ(items(cp::Persistence), (Items{"Off=0", "Afterglow=-1", "Cumulation=1"}));
    EXPECT_EQ(ui::controlRect(panel(), cp::Persistence).width, 110);
    EXPECT_EQ(ui::stringValue(panel(), cp::AccumulationNotice),
              "Communicate by Ehternet for\ncomplete display of traces");
    driverTakesEveryRing();
}

TEST_F(ControlFilling, KT5833Letters) {
    // Each letter is a family code of its own, and the letters differ in range limits, fastest
    // time base and TV coupling. E, for instance, ends at 5 V with 11 ranges, while C reaches 200
    // V with 14.
    struct Case {
        char letter;
        const char* ranges;
        const char* timeBases;
        Items couplings;
    };
    for (const auto& c : {
             Case{'E',
                  "  5 V=11 ..  2 mV =1 (11)",
                  "200 s=34 .. 100 ns=6 (29)",
                  {"DC=0", "AC=1", "LFR=2", "HFR=3", "TVH=4", "TVV=5"}},
             Case{'A',
                  " 20 V=13 ..   1 mV=0 (14)",
                  "200 s=34 .. 100 ns=6 (29)",
                  {"DC=0", "AC=1", "LFR=2", "HFR=3", "TVH=4", "TVV=5"}},
             Case{'G',
                  " 20 V=13 ..   1 mV=0 (14)",
                  "200 s=34 .. 5 ns=2 (33)",
                  {"DC=0", "AC=1", "LFR=2", "HFR=3", "TV=4"}},
             Case{'C',
                  "200 V=16 ..  10 mV=3 (14)",
                  "200 s=34 .. 100 ns=6 (29)",
                  {"DC=0", "AC=1", "LFR=2", "HFR=3", "TVH=4", "TVV=5"}},
             Case{'J',
                  "200 V=16 ..  10 mV=3 (14)",
                  "200 s=34 .. 5 ns=2 (33)",
                  {"DC=0", "AC=1", "LFR=2", "HFR=3", "TVH=4", "TVV=5"}},
             Case{'K',
                  " 20 V=13 ..   5 mV=2 (12)",
                  "200 s=34 .. 10 ns=3 (32)",
                  {"DC=0", "AC=1", "LFR=2", "HFR=3", "TV=4"}},
         }) {
        // The trace adds the letter to every failure message, since all six cases run through the
        // same lines.
        SCOPED_TRACE(std::string(1, c.letter));
        // This removes the previous letter's panel and program state; otherwise the next opening
        // would start from what the last one left.
        freshProgram();
        // Model number 0 and mask 0 give the default mask 3, which is why channels 3 and 4 count
        // as absent below.
        auto device = openModel({"KT5833", static_cast<std::uint8_t>(c.letter), 0, 1.0, 0, {}, 0});
        // The mode command must come before the keyboard lock. at() throws when a write is
        // missing, so a short list fails rather than reading past its end.
        EXPECT_EQ(device->writes().at(0), ":MODE NUM\n");
        EXPECT_EQ(device->writes().at(1), ":SYST:KLOC ON\n");
        EXPECT_EQ(firstLast(cp::Range), c.ranges);
        expectTwin(cp::Range, cp::RangeTwin);
        EXPECT_EQ(firstLast(cp::TimeBase), c.timeBases);
        EXPECT_EQ(items(cp::TriggerCoupling), c.couplings);
        // LINE is 3 and EXT is 4 in this family because ALT takes 2. The current family uses 4 and
        // 5 for the same two sources.
        EXPECT_EQ(items(cp::TriggerSource), (Items{"CH1=0", "CH2=1", "ALT=2", "LINE=3", "EXT=4"}));
        EXPECT_FALSE(ui::isVisible(panel(), cp::channelSwitch(0)));
        EXPECT_FALSE(ui::isVisible(panel(), cp::bandwidth(0)));
        EXPECT_FALSE(ui::isVisible(panel(), cp::LiveView));
        EXPECT_TRUE(ui::isDimmed(panel(), cp::MinMax));
        // No switches: each row is named; the rows of channels 3 and 4 are dimmed and empty.
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_TRUE(ui::isVisible(panel(), cp::channelName(ch))) << ch;
            EXPECT_EQ(ui::stringValue(panel(), cp::channelName(ch)), "CH" + std::to_string(ch + 1));
            EXPECT_EQ(ui::isDimmed(panel(), cp::channelName(ch)), ch >= 2) << ch;
        }
        for (const int ch : {2, 3}) {
            EXPECT_TRUE(ui::isDimmed(panel(), cp::coupling(ch)));
            // The ring is emptied, not just dimmed, because a dimmed ring with items would still
            // display one of them.
            EXPECT_EQ(ui::itemCount(panel(), cp::coupling(ch)), 0) << "shows no coupling";
        }
        driverTakesEveryRing();
    }
}

TEST_F(ControlFilling, KT7833) {
    openModel({"KT7833", kFamilyKT7833, 0, 1.0, 0, {}, 0});
    EXPECT_EQ(firstLast(cp::Range), "  5 V=11 ..   1 mV=0 (12)");
    // Value 0 is 5 ns here, whereas the KT5833 letters G and J have 5 ns as 2. Time base values
    // cannot be carried over between families.
    EXPECT_EQ(firstLast(cp::TimeBase), "5 s=27 .. 5 ns=0 (28)");
    EXPECT_EQ(items(cp::TriggerSource), (Items{"CH1=0", "CH2=1", "EXT=2"}));
    EXPECT_EQ(items(cp::TriggerMode), (Items{"Auto=0", "Normal=1", "Single=2", "TVV=3", "TVH=4"}));
    EXPECT_TRUE(ui::isVisible(panel(), cp::channelSwitch(0)));
    EXPECT_TRUE(ui::isDimmed(panel(), cp::channelSwitch(2)));
    EXPECT_TRUE(ui::isDimmed(panel(), cp::range(3)));
    // The switches show the channel's name once; channels 3 and 4 are off and show no coupling.
    EXPECT_EQ(ui::controlWidget(panel(), cp::channelSwitch(0))->property("text").toString().toStdString(),
              "CH1");
    for (const int ch : {2, 3}) {
        // Channels 3 and 4 must read as off as well as dimmed, since dimming alone leaves a
        // switch's value as it was.
        EXPECT_EQ(ui::intValue(panel(), cp::channelSwitch(ch)), 0) << ch;
        EXPECT_EQ(ui::itemCount(panel(), cp::coupling(ch)), 0) << ch;
    }
    // The separate name field stays hidden because the switch already carries the name, the
    // reverse of the KT5833 layout.
    EXPECT_FALSE(ui::isVisible(panel(), cp::channelName(0)));
    driverTakesEveryRing();
}

} // namespace
