// `Controle`, the Control panel's control callback, and `TrtVertical`: each committed change is
// sent at once through the connected family's driver, under the session's busy flag.
#include "control/live_view_link.h"
#include "control/panel/control_panel.h"
#include "control/panel/control_panel_ids.h"
#include "control/panel/control_rules.h"
#include "control/panel/trace_colours.h"
#include "instrument/driver/instrument_driver.h"
#include "instrument/instrument_globals.h"
#include "platform/clock/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "shell/errors/popup_erreur.h"
#include "shell/options/options_hooks.h"

#include <string>

namespace vk::control {

using namespace instrument;
using ui::Event;

namespace {

constexpr std::size_t kLinkCheckReplyMax = 50;
constexpr long kPanelModeSwitchWaitMs = 3000;
constexpr int kRs232TimeoutMs = 2000;
constexpr std::uint32_t kBlack = 0x000000;
// The four channel switches have consecutive numbers, so control minus the first one is the
// channel, 0 to 3.
constexpr int kFirstChannelControl = cp::ChannelSwitch, kLastChannelControl = cp::ChannelSwitch + 3;

InstrumentState& setUp() {
    return instrumentGlobals().SetUp;
}

bool liveRuns() {
    return setUp().liveRun == 1;
}

// A hook that holds nothing is skipped and its arguments are dropped, so the panel's code can call
// it without asking first whether a live view is attached.
template <typename... Args, typename F> void callLive(F member, Args... args) {
    const auto& f = liveViewLink().*member;
    if (f) f(args...);
}

// The first failure of the commit's driver calls (an operation the family lacks sends nothing and
// counts as none).
class Outcome {
public:
    void add(link::Status s) {
        // Zero doubles as "no failure yet", which works because only negative statuses are ever
        // stored.
        if (failure_ == 0 && s < 0 && s != link::kErrorNotSupported) failure_ = s;
    }
    link::Status failure() const { return failure_; }

private:
    link::Status failure_ = 0;
};

// Each channel has two range controls showing one value, so both are dimmed along with its
// coupling and bandwidth.
void dimChannel(int panel, int ch, bool dimmed) {
    for (const int c : {cp::range(ch), cp::rangeTwin(ch), cp::coupling(ch), cp::bandwidth(ch)})
        ui::setDimmed(panel, c, dimmed);
}

void liveChannelChanged(int ch) {
    if (liveRuns()) callLive(&LiveViewLink::channelChanged, ch);
}

// Time base, current family: the trigger delay keeps its place in divisions; notice 52.
void timeBaseCurrent(int panel, int t) {
    auto& s = setUp();
    const auto& table = instrumentGlobals().tables.cmdTimeBase;
    // An index outside the table leaves the stored time base and delay alone, while the readouts
    // and the notice below are still refreshed.
    if (t >= 0 && static_cast<std::size_t>(t) < table.size()) {
        // The old scale has to be saved before it is overwritten, because the delay is rescaled by
        // the ratio of new to old.
        const double old = s.timePerDivision;
        s.timePerDivision = table[static_cast<std::size_t>(t)];
        s.triggerDelay = keptTriggerDelay(s.triggerDelay, old, s.timePerDivision);
    }
    if (s.liveCursorReadouts) callLive(&LiveViewLink::valeurCurseurs);
    ui::setVisible(panel, cp::FastTimeBaseNotice,
                   showFastTimeBaseNotice(s.modelNumber, s.firmwareVersion, t));
}

// Trigger source, current family: the source's own slope, coupling and noise reject shown again.
void sourceCurrent(int panel, int source, InstrumentDriver& d, link::Session& session, Outcome& out) {
    auto& s = setUp();
    // A source without an entry in the per-source arrays leaves the three controls as they were.
    if (source >= 0 && source < static_cast<int>(s.triggerSlope.size())) {
        const auto k = static_cast<std::size_t>(source);
        ui::setValue(panel, cp::TriggerSlope, s.triggerSlope[k]);
        ui::setValue(panel, cp::TriggerCoupling, s.triggerCoupling[k]);
        ui::setValue(panel, cp::NoiseReject, s.triggerNoiseReject[k] != 0 ? 1 : 0);
    }
    // Coupling and noise reject are dimmed for source 4 and made available again for every other
    // source.
    const bool line = source == 4;
    ui::setDimmed(panel, cp::TriggerCoupling, line);
    ui::setDimmed(panel, cp::NoiseReject, line);
    // Sources 0 to 3 are channels and lend the trigger arrow their own colour; any other source
    // gives black.
    const int colour = source >= 0 && source <= 3
                           ? static_cast<int>(s.channelColours[static_cast<std::size_t>(source)])
                           : static_cast<int>(kBlack);
    callLive(&LiveViewLink::triggerArrowColour, colour);
    out.add(d.setTriggerSource(session, source));
    if (liveRuns()) callLive(&LiveViewLink::positionTrigger);
}

// The run/stop label after a trigger-mode change, current family.
void modeCurrent(int panel, int mode) {
    auto& s = setUp();
    // The new state must be stored before the label is built from it: single mode gives 0 and ARM,
    // the other modes give 1 and RUN.
    s.runState = runStateAfterMode(mode);
    ui::setLabel(panel, cp::RunStop, std::string(runStopLabel(s.runState, mode)));
    // With persistence off the time ring is not touched here, so leaving single mode does not make
    // it available.
    if (s.persistenceOn) ui::setDimmed(panel, cp::PersistenceTime, mode == kSingleMode);
}

// Lets persistenceStep choose between a new accumulation mode, a persistence switch and nothing to
// send. The plots are cleared first in every case, and persistenceChanged is called last, once the
// flags and the afterglow are stored, so the live view finds the final state. In the accumulation
// case it is also called earlier, before the instrument is told.
void persistence(int panel, int v, InstrumentDriver& d, link::Session& session, Outcome& out) {
    auto& g = instrumentGlobals();
    auto& s = g.SetUp;
    callLive(&LiveViewLink::clearPlots);
    ui::setVisible(panel, cp::AccumulationNotice, false);
    const PersistenceStep step =
        persistenceStep(v, s.persistenceOn, s.networkFramesAvailable != 0, s.upperLine != 0);
    if (step.kind == PersistenceStep::Kind::Accumulation) {
        s.accumulationMode = step.accumulationMode;
        // Over UDP the loop asks the map itself, holding no busy flag: it goes on in the new mode
        // before the instrument is told, and never asks a map once the mode is off.
        callLive(&LiveViewLink::persistenceChanged);
        // Shown only when accumulation has just been turned on, over a link other than Ethernet,
        // while the live view runs. Any earlier notice was hidden at the top of the function.
        if (s.accumulationMode == 1 && g.IdRessource != kInterfaceEthernet && liveRuns())
            ui::setVisible(panel, cp::AccumulationNotice, true);
        out.add(d.setAccumulation(session, s.eyeFormAvailable, s.accumulationMode));
        // The wait happens under the busy flag that commit() holds, so whoever waits for that flag
        // is held up for these three seconds as well.
        clock::sleepMs(kPanelModeSwitchWaitMs);
    } else if (step.kind == PersistenceStep::Kind::Switch) {
        // Palette and time are sent ahead of the switch, so persistence comes on with the values
        // the panel shows.
        if (step.persistenceOn == 1)
            out.add(d.setPersistenceParameters(session, ui::intValue(panel, cp::PersistencePalette),
                                               ui::intValue(panel, cp::PersistenceTime)));
        s.persistenceOn = step.persistenceOn;
        ui::setDimmed(panel, cp::PersistencePalette, s.persistenceOn == 0);
        // Single mode dims the time ring on its own account (see modeCurrent), so turning
        // persistence on must not make it available there.
        if (s.triggerMode != kSingleMode) ui::setDimmed(panel, cp::PersistenceTime, s.persistenceOn == 0);
        ui::WaitCursor wait;
        out.add(d.setPersistence(session, s.persistenceOn));
        clock::sleepMs(kPanelModeSwitchWaitMs);
    }
    s.afterglow = step.afterglow;
    callLive(&LiveViewLink::persistenceChanged);
}

void xySwitch(int panel, int on) {
    auto& s = setUp();
    s.xyOn = on;
    ui::setDimmed(panel, cp::XChannel, on == 0);
    ui::setDimmed(panel, cp::YChannel, on == 0);
    // The channel rings are read only when XY is turned on; turning it off leaves the last stored
    // pair in SetUp.
    if (on) {
        s.xChannel = ui::intValue(panel, cp::XChannel);
        s.yChannel = ui::intValue(panel, cp::YChannel);
    }
    callLive(&LiveViewLink::xyChanged);
}

// Each family tracks its run state differently. The KT5833 family takes the trigger mode from the
// ring, because its read-back fills the ring and not SetUp.triggerMode; the current family uses
// SetUp and also renews the button label; for the KT7833 no state is stored, as its command is a
// toggle. Without a driver the state still changes but nothing is sent.
void runStop(int panel, InstrumentDriver* d, link::Session& session, Outcome& out) {
    auto& s = setUp();
    const std::uint8_t family = s.FamilyCode;
    if (isKT5833Family(family)) {
        const RunStopStep step = runStopKT5833(s.runState, ui::intValue(panel, cp::TriggerMode));
        s.runState = step.newState;
        if (d) out.add(d->runStop(session, step.sent));
    } else if (family == kFamilyCurrent) {
        const RunStopStep step = runStopCurrent(s.runState, s.triggerMode);
        if (d) out.add(d->runStop(session, step.sent));
        s.runState = step.newState;
        ui::setLabel(panel, cp::RunStop, std::string(runStopLabel(s.runState, s.triggerMode)));
    } else if (family == kFamilyKT7833) {
        if (d) out.add(d->runStop(session, 0)); // one toggle
    }
}

void autoset(int panel, InstrumentDriver* d, link::Session& session, Outcome& out) {
    ui::WaitCursor wait;
    if (d) out.add(d->autoset(session));
    // Autoset makes the instrument choose its own settings, so they are read back before the live
    // view is adjusted to them.
    LectureConfig();
    if (liveRuns()) callLive(&LiveViewLink::ajustTrace, static_cast<int>(Event::PanelSize));
    // This comes after the read-back on purpose: LectureConfig sets the same ring from the
    // register, and the 0 has to replace that value.
    if (setUp().FamilyCode == kFamilyKT7833) ui::setValue(panel, cp::TriggerMode, 0);
}

// Control 44: starts the live view, or stops it while it runs.
void liveView(int panel) {
    auto& g = instrumentGlobals();
    auto& s = g.SetUp;
    const auto& link = liveViewLink();
    if (liveRuns()) {
        // The rest of this branch puts the panel in its stopped state: XY is cleared both in SetUp
        // and on the switch, its controls are dimmed and the accumulation notice is hidden. A
        // missing stop hook does not prevent any of this.
        if (link.stop) link.stop(panel);
        ui::setLabel(panel, cp::LiveView, std::string(kLiveStopped));
        s.xyOn = 0;
        ui::setValue(panel, cp::XY, 0);
        for (const int c : {cp::XY, cp::XChannel, cp::YChannel})
            ui::setDimmed(panel, c, true);
        callLive(&LiveViewLink::positionTrigger);
        // The serial timeout is set only after the view has been stopped, and only if a session is
        // still open.
        if (g.IdRessource == kInterfaceRs232 && g.session) g.session->setTimeout(kRs232TimeoutMs);
        ui::setVisible(panel, cp::AccumulationNotice, false);
        return;
    }
    if (!link.start) {
        shell::options::notYetAvailable("The live view", "the live view code");
        return;
    }
    // A start that returns false leaves the label and the XY controls in their stopped state.
    if (!link.start(panel)) return;
    ui::setLabel(panel, cp::LiveView, std::string(kLiveRunning));
    ui::setDimmed(panel, cp::XY, false);
    // The two channel rings follow the XY flag; as stopping clears it, they stay dimmed after a
    // restart until XY is switched on.
    ui::setDimmed(panel, cp::XChannel, s.xyOn == 0);
    ui::setDimmed(panel, cp::YChannel, s.xyOn == 0);
}

// The commit of one control on the open session.
void handle(int panel, int control, link::Session& session, Outcome& out) {
    auto& s = setUp();
    const std::uint8_t family = s.FamilyCode;
    const bool current = family == kFamilyCurrent;
    const auto driver = makeInstrumentDriver(family);
    const int v = ui::intValue(panel, control);

    // Controls that exist once per channel are recognised first, by number range, and each branch
    // returns; the switch further down handles the single ones.
    if (control >= kFirstChannelControl && control <= kLastChannelControl) {
        const int ch = control - cp::ChannelSwitch;
        s.channelOn[static_cast<std::size_t>(ch)] = v;
        dimChannel(panel, ch, v == 0);
        if (driver) out.add(driver->setChannelDisplay(session, ch, v));
        liveChannelChanged(ch);
        return;
    }
    // RangeTwin and Range are adjacent blocks of four, so the remainder gives the channel for
    // both: RangeTwin + 2 and RangeTwin + 6, which is Range + 2, each give channel 2. TrtVertical
    // reports its own failure, so out is left alone.
    if (control >= cp::RangeTwin && control < cp::Range + 4) {
        TrtVertical((control - cp::RangeTwin) % 4, v);
        return;
    }
    if (control >= cp::Coupling && control < cp::Coupling + 4) {
        const int ch = control - cp::Coupling;
        s.coupling[static_cast<std::size_t>(ch)] = v;
        if (driver) out.add(driver->setInputCoupling(session, ch, v));
        return;
    }
    if (control >= cp::Bandwidth && control < cp::Bandwidth + 4) {
        const int ch = control - cp::Bandwidth;
        s.bandwidthLimit[static_cast<std::size_t>(ch)] = v;
        if (driver) out.add(driver->setBandwidth(session, ch, v));
        return;
    }
    // Index into the per-source settings. A stored source outside 0 to 6 falls back to entry 0,
    // which keeps the array accesses below in bounds.
    const auto source =
        static_cast<std::size_t>(s.triggerSource >= 0 && s.triggerSource < 7 ? s.triggerSource : 0);
    switch (control) {
    case cp::TimeBaseTwin:
    case cp::TimeBase:
        // Either control of the pair may have been committed, so both are set to the same index.
        ui::setValue(panel, cp::TimeBase, v);
        ui::setValue(panel, cp::TimeBaseTwin, v);
        if (driver) out.add(driver->setTimeBase(session, v));
        if (current) timeBaseCurrent(panel, v);
        break;
    case cp::TriggerSource:
        s.triggerSource = v;
        // For the current family sourceCurrent also sends the command, after showing the slope,
        // coupling and noise reject remembered for the new source. The other families get the
        // command alone.
        if (current && driver)
            sourceCurrent(panel, v, *driver, session, out);
        else if (driver)
            out.add(driver->setTriggerSource(session, v));
        break;
    case cp::TriggerCoupling:
        if (driver) out.add(driver->setTriggerCoupling(session, v));
        if (current) s.triggerCoupling[source] = v;
        break;
    case cp::TriggerMode:
        s.triggerMode = v;
        if (driver) out.add(driver->setTriggerMode(session, v));
        if (current) modeCurrent(panel, v);
        break;
    case cp::TriggerSlope:
        if (driver) out.add(driver->setTriggerSlope(session, v));
        if (current) s.triggerSlope[source] = v;
        break;
    case cp::NoiseReject:
        s.triggerNoiseReject[source] = v;
        if (driver) out.add(driver->setNoiseReject(session, v));
        break;
    case cp::Persistence:
        // Without a driver the ring changes nothing, not even the flags in SetUp.
        if (driver) persistence(panel, v, *driver, session, out);
        break;
    case cp::PersistencePalette:
    case cp::PersistenceTime:
        // Palette and time travel in one command, so both are read whichever of the two was moved.
        s.persistencePalette = ui::intValue(panel, cp::PersistencePalette);
        s.persistenceTime = ui::intValue(panel, cp::PersistenceTime);
        if (driver)
            out.add(driver->setPersistenceParameters(session, s.persistencePalette, s.persistenceTime));
        break;
    case cp::XY:
        xySwitch(panel, v);
        break;
    case cp::XChannel:
        s.xChannel = v;
        callLive(&LiveViewLink::xyChanged);
        break;
    case cp::YChannel:
        s.yChannel = v;
        callLive(&LiveViewLink::xyChanged);
        break;
    case cp::MinMax:
        s.minMax = v;
        if (driver) out.add(driver->setMinMax(session, v));
        break;
    case cp::RunStop:
        runStop(panel, driver.get(), session, out);
        break;
    case cp::Autoset:
        autoset(panel, driver.get(), session, out);
        break;
    case cp::LiveView:
        liveView(panel);
        break;
    default:
        break;
    }
}

// A change the instrument refused or a link that failed after the check: the user is told, and
// the panel shows again what the instrument holds. (A value the driver refuses before sending
// anything is no lost link: `PopupErreur` keeps the session for it.)
void reportFailure(link::Status failure) {
    shell::PopupErreur(failure);
    // PopupErreur can close the session and the panel with it, so both are looked up again before
    // anything is read back.
    if (instrumentGlobals().session && controlPanel()) LectureConfig();
}

// Carries one committed control through: link check, handle(), then the report of the first
// failure. Close works without a session; every other control is ignored when none is open.
void commit(int panel, int control) {
    if (control == cp::Close) {
        AjustControl(panel, 0, Event::Close, 0, 0);
        return;
    }
    auto& g = instrumentGlobals();
    if (!g.session) return;
    link::Status failure = 0;
    {
        // The guard lives only as long as this block, so the busy flag is free again when
        // reportFailure runs at the end.
        DialCom::Guard busy; // waits while the live loop talks to the instrument
        if (g.SetUp.FamilyCode == kFamilyCurrent) {
            std::string reply;
            // The link is proved by asking for the identity before the change is made. What the
            // reply says is not looked at; only the status of the write and the read counts.
            link::Status s = g.session->write("\r*IDN?\r");
            if (s >= 0) s = g.session->read(reply, kLinkCheckReplyMax);
            if (s != link::kSuccess) {
                // Closes the session (and, with it, this panel).
                shell::PopupErreur(-1);
                // The session handle() would work on is gone, so nothing more may be done here.
                return;
            }
        }
        Outcome out;
        handle(panel, control, *g.session, out);
        // Copied out because the Outcome ends with the block while the report comes after it.
        failure = out.failure();
    }
    if (failure < 0) reportFailure(failure);
}

// Focus that lands on a twin is handed to the main control of its pair, so the user always works
// on the same one of the two.
void gotFocus(int panel, int control) {
    if (control == cp::TimeBaseTwin) ui::setActiveControl(panel, cp::TimeBase);
    if (control >= cp::RangeTwin && control < cp::RangeTwin + 4)
        ui::setActiveControl(panel, cp::range(control - cp::RangeTwin));
}

// Keeps both controls of a pair on the same value while one is being turned; nothing is sent until
// the commit. A partner of 0 means the control has no twin.
void valueChanged(int panel, int control) {
    int partner = 0;
    // The two range blocks lie four apart: RangeTwin + 1 pairs with RangeTwin + 5, which is Range
    // + 1.
    if (control >= cp::RangeTwin && control < cp::Range) partner = control + 4;
    if (control >= cp::Range && control < cp::Range + 4) partner = control - 4;
    if (control == cp::TimeBase) partner = cp::TimeBaseTwin;
    if (control == cp::TimeBaseTwin) partner = cp::TimeBase;
    if (partner) ui::setValue(panel, partner, ui::intValue(panel, control));
}

} // namespace

// Focus and value events only adjust the display; of the events handled here, only a commit can
// reach the instrument. The result is 0 in every case.
int Controle(int panel, int control, Event event, int, int) {
    switch (event) {
    case Event::GotFocus:
        gotFocus(panel, control);
        break;
    case Event::ValueChanged:
        valueChanged(panel, control);
        break;
    case Event::Commit:
        commit(panel, control);
        break;
    default:
        break;
    }
    return 0;
}

// Applies a range index to both controls, the instrument and, for the current family, the volts
// and offset in SetUp. It takes no busy flag itself: handle() calls it under the one commit()
// holds, and a caller from elsewhere has to think of that. It collects and reports its own
// failures.
void TrtVertical(int channel, int index) {
    auto& g = instrumentGlobals();
    auto& s = g.SetUp;
    const int panel = controlPanel();
    ui::setValue(panel, cp::range(channel), index);
    ui::setValue(panel, cp::rangeTwin(channel), index);
    if (!g.session || channel < 0 || channel > 3) return;
    const auto driver = makeInstrumentDriver(s.FamilyCode);
    if (!driver) return;
    Outcome out;
    out.add(driver->setRange(*g.session, channel, index));
    if (s.FamilyCode == kFamilyCurrent) {
        const auto& cmdVolt = g.tables.cmdVolt;
        const auto ch = static_cast<std::size_t>(channel);
        // Range indexes of the current family start at 1.
        if (index >= 1 && static_cast<std::size_t>(index) <= cmdVolt.size()) {
            // Index 1 reads entry 0 of the table, index 3 reads entry 2.
            s.voltsPerDivision[ch] = cmdVolt[static_cast<std::size_t>(index - 1)];
            // The offset is the vertical position converted to volts: at 0.5 V per division,
            // position 50 with 25 units per division gives 1 V. A unit count of zero or less gives
            // 0 and avoids the division.
            s.offset[ch] = s.positionUnitsPerDivision > 0
                               ? s.voltsPerDivision[ch] * s.verticalPosition[ch] / s.positionUnitsPerDivision
                               : 0;
        }
        // The readouts are refreshed only after the new volts and offset are stored.
        if (s.liveCursorReadouts) callLive(&LiveViewLink::valeurCurseurs);
    }
    if (out.failure() < 0) reportFailure(out.failure());
}

} // namespace vk::control
