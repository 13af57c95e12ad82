// `MAJControle`: the freshly loaded Control panel prepared for the connected family and model
// (controls shown, hidden and dimmed, rings filled), then the settings read into it.
#include "control/panel/control_panel.h"
#include "control/panel/control_panel_ids.h"
#include "control/panel/control_texts.h"
#include "control/panel/ring_contents.h"
#include "instrument/driver/driver_io.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "platform/ui/controls.h"

#include <string>

namespace vk::control {

using namespace instrument;

namespace {

constexpr int kPersistenceRingWidth = 110;
// Items are counted from 0, so 2 is the third.
constexpr int kPersistenceThirdItem = 2;
// The first two are lower limits that include the version itself, while the third must be
// exceeded: firmware 2.0 passes the first but does not gain the accumulation item.
constexpr double kUpperCountFirmware = 2.0, kFourthItemFirmware = 3.0, kCumulFirmware = 2.0;

// Clearing first keeps items from piling up on a ring that already has some. Index -1 appends, so
// the ring keeps the order of the vector.
void fill(int panel, int control, const Ring& ring) {
    ui::clearItems(panel, control);
    for (const auto& item : ring)
        ui::insertItem(panel, control, -1, item.label, ui::Value(item.value));
}

// Both rings hold the same values in the same order, which lets the read-back set one value on the
// two of them.
void fillWithTwin(int panel, int control, int twin, const Ring& ring) {
    fill(panel, control, ring);
    fill(panel, twin, twinOf(ring));
}

void setDimmed(int panel, std::initializer_list<int> controls, bool dimmed) {
    for (const int c : controls)
        ui::setDimmed(panel, c, dimmed);
}

// Channels are numbered from 0 here, so {2, 3} dims the rows of channels 3 and 4. The rows stay
// visible.
void dimChannels(int panel, std::initializer_list<int> channels) {
    for (const int ch : channels)
        setDimmed(
            panel,
            {cp::channelSwitch(ch), cp::range(ch), cp::rangeTwin(ch), cp::coupling(ch), cp::bandwidth(ch)},
            true);
}

// Channels 3 and 4 of the older families' two-channel instruments: their rows stay dimmed and
// show no setting, neither a coupling nor a channel switched on.
void blankAbsentChannels(int panel) {
    for (const int ch : {2, 3}) {
        ui::clearItems(panel, cp::coupling(ch));
        ui::setValue(panel, cp::channelSwitch(ch), 0);
    }
}

// Three outcomes: the middle generation above band 1 gets separate palette and time controls,
// models able to accumulate get their third item renamed, and the rest lose that item. The ring is
// edited in place and not refilled, so it must still have its loaded items; a second pass would no
// longer find the third.
void persistenceChoices(int panel, const InstrumentState& s) {
    const int band = ModelBand::of(s.modelNumber);
    if (s.middleGeneration && band > 1) {
        ui::setVisible(panel, cp::PersistencePalette, true);
        ui::setVisible(panel, cp::PersistenceTime, true);
    } else if (s.networkFramesAvailable &&
               (s.upperLine || (band < 7 && s.firmwareVersion > kCumulFirmware))) {
        const auto& word = s.eyeFormAvailable ? texts::EyeDiagram : texts::Cumul;
        ui::setItemLabel(panel, cp::Persistence, kPersistenceThirdItem, std::string(word.shown()));
        ui::setControlWidth(panel, cp::Persistence, kPersistenceRingWidth);
        ui::setValue(panel, cp::AccumulationNotice, std::string(texts::WarningCumul.shown()));
    } else {
        ui::deleteItems(panel, cp::Persistence, kPersistenceThirdItem, 1);
    }
}

// Removes bandwidth choices the model lacks and dims the rows of absent channels. It also edits
// loaded rings in place, so it expects a fresh panel.
void channelCount(int panel, const InstrumentState& s) {
    const int band = ModelBand::of(s.modelNumber);
    if (band < 6 && channelsOf(s) == 2) {
        for (int ch = 0; ch < 4; ++ch) {
            const int bw = cp::bandwidth(ch);
            if (s.quillaven) {
                ui::deleteItems(panel, bw, 1, 1);
            } else if (band > 1) {
                // Below 2.0 the items at 2 and 3 both go; from 2.0 up to but not including 3.0
                // just the one at 3 goes, as with firmware 2.5. From 3.0 the ring stays whole.
                if (s.firmwareVersion < kUpperCountFirmware)
                    ui::deleteItems(panel, bw, 2, 2);
                else if (s.firmwareVersion < kFourthItemFirmware)
                    ui::deleteItems(panel, bw, 3, 1);
            }
        }
        if (s.quillaven) {
            ui::setLabel(panel, cp::channelSwitch(0), "Ch A");
            ui::setLabel(panel, cp::channelSwitch(1), "Ch B");
            ui::setLabel(panel, cp::channelSwitch(2), "");
            ui::setLabel(panel, cp::channelSwitch(3), "");
        }
        dimChannels(panel, {2, 3});
    } else if (s.channelMask == 9) {
        // Mask 9 means channels 1 and 4 are fitted, so the two middle rows are dimmed.
        dimChannels(panel, {1, 2});
    }
}

// Shows the family's controls first, then trims them for the model, then fills the rings from the
// volts and times tables.
void prepareCurrent(int panel, const InstrumentState& s, const VoltTimeTables& t) {
    for (int ch = 0; ch < 4; ++ch) {
        ui::setVisible(panel, cp::channelSwitch(ch), true);
        ui::setVisible(panel, cp::bandwidth(ch), true);
    }
    for (const int c : {cp::LiveView, cp::NoiseReject, cp::Persistence})
        ui::setVisible(panel, c, true);
    persistenceChoices(panel, s);
    channelCount(panel, s);
    const Ring ranges = currentRanges(s, t);
    for (int ch = 0; ch < 4; ++ch)
        fillWithTwin(panel, cp::range(ch), cp::rangeTwin(ch), ranges);
    fillWithTwin(panel, cp::TimeBase, cp::TimeBaseTwin, currentTimeBases(s, t));
    fill(panel, cp::TriggerSource, currentTriggerSources(s));
    fill(panel, cp::TriggerCoupling, currentTriggerCouplings(s));
    if (s.quillaven) {
        ui::setLabel(panel, cp::TriggerCoupling, "Filter");
        // Has to come after the loop above, which makes this control visible for the whole family.
        ui::setVisible(panel, cp::NoiseReject, false);
    }
    fill(panel, cp::TriggerMode, currentTriggerModes());
    // Written through the globals because s is a const view of the same `SetUp`. XY display starts
    // switched off with a newly prepared panel.
    instrumentGlobals().SetUp.xyOn = 0;
    const Ring xy = xyChannels(s.channelMask);
    fill(panel, cp::XChannel, xy);
    fill(panel, cp::YChannel, xy);
    // Y starts on the second entry so that it differs from X. This is a position, not a value:
    // with mask 9 the entry at position 1 is CH4, whose value is 3.
    if (xy.size() > 1) ui::setCurrentIndex(panel, cp::YChannel, 1);
}

// Ranges are filled for the two real channels alone, and the time base has no twin to fill in this
// family.
void prepareKT7833(int panel, const VoltTimeTables& t) {
    for (int ch = 0; ch < 4; ++ch)
        ui::setVisible(panel, cp::channelSwitch(ch), true);
    dimChannels(panel, {2, 3});
    blankAbsentChannels(panel);
    const Ring ranges = kt7833Ranges(t);
    for (int ch = 0; ch < 2; ++ch)
        fillWithTwin(panel, cp::range(ch), cp::rangeTwin(ch), ranges);
    fill(panel, cp::TimeBase, kt7833TimeBases(t));
    fill(panel, cp::TriggerSource, kt7833TriggerSources());
    fill(panel, cp::TriggerCoupling, kt7833TriggerCouplings());
    fill(panel, cp::TriggerMode, kt7833TriggerModes());
}

void prepareKT5833(int panel, std::uint8_t letter, const VoltTimeTables& t) {
    // Two-channel instruments: the controls of channels 3 and 4 take no part.
    // No channel switches in this family: the rows are named instead.
    for (int ch = 0; ch < 4; ++ch) {
        ui::setVisible(panel, cp::channelName(ch), true);
        ui::setDimmed(panel, cp::channelName(ch), ch >= 2);
    }
    dimChannels(panel, {2, 3});
    blankAbsentChannels(panel);
    // Sent before MAJControle goes on to read the settings. Without an open session the panel is
    // still prepared, and the results of the two commands are not examined.
    if (auto& session = instrumentGlobals().session) {
        sendCommand(*session, ":MODE NUM\n");
        sendCommand(*session, ":SYST:KLOC ON\n");
    }
    const Ring ranges = kt5833Ranges(letter, t);
    for (int ch = 0; ch < 2; ++ch)
        fillWithTwin(panel, cp::range(ch), cp::rangeTwin(ch), ranges);
    fill(panel, cp::TimeBase, kt5833TimeBases(letter, t));
    fill(panel, cp::TriggerSource, kt5833TriggerSources());
    fill(panel, cp::TriggerCoupling, kt5833TriggerCouplings(letter));
    fill(panel, cp::TriggerMode, kt5833TriggerModes());
}

} // namespace

// Rings are filled before the settings are read because the read-back selects items by value, and
// those items must exist by then. A family matching none of the branches gets no preparation but
// still goes through LectureConfig.
int MAJControle() {
    const int panel = controlPanel();
    const auto& g = instrumentGlobals();
    const auto& s = g.SetUp;
    const std::uint8_t family = s.FamilyCode;
    if (family == kFamilyCurrent)
        prepareCurrent(panel, s, g.tables);
    else if (family == kFamilyKT7833)
        prepareKT7833(panel, g.tables);
    else if (isKT5833Family(family))
        prepareKT5833(panel, family, g.tables);
    // Operations the family's driver lacks keep their switch out of reach.
    if (family != kFamilyCurrent) ui::setDimmed(panel, cp::MinMax, true);
    // Any negative result is reduced to -1, and any other to 0.
    return LectureConfig() < 0 ? -1 : 0;
}

} // namespace vk::control
