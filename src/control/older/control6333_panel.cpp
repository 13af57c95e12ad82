/*
 * Runs the KT6333 Control panel: opening it locks the instrument's front panel and reads the
 * settings in, and each committed control is sent through the driver. The callback first copies a
 * ring to its twin, then hands commits on to be sent. LectureConfig6333 is the common way back
 * from the instrument, used on opening, after an autoset and after a refused command. The run
 * state is shared through the global SetUp record, which both the sending and the reading side
 * write.
 */
#include "control/older/control6333_panel.h"

#include "control/older/older_common.h"
#include "control/older/older_ids.h"
#include "control/older/readback6333.h"
#include "instrument/instrument_globals.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/errors/popup_erreur.h"
#include "shell/text/shell_texts.h"

#include <string>

namespace vk::control::older {

namespace {
namespace c = control6333;
using Event = ui::Event;
using instrument::InstrumentDriver;

constexpr const char* kControl6333Callback = "Controle6333";

// A setting that was not read leaves its control as it was.
void setIfRead(int panel, int control, const std::optional<int>& value) {
    if (value) ui::setValue(panel, control, *value);
}

// The driver call of a committed control; nullopt for controls that send nothing.
std::optional<link::Status> send(InstrumentDriver& driver, link::Session& s, int panel, int control, int v) {
    auto& setUp = instrument::instrumentGlobals().SetUp;
    if (control >= c::FirstRange && control < c::FirstRange + c::Channels)
        return driver.setRange(s, control - c::FirstRange, v);
    if (control >= c::FirstCoupling && control < c::FirstCoupling + c::Channels)
        return driver.setInputCoupling(s, control - c::FirstCoupling, v);
    switch (control) {
    case c::TimeBase:
        return driver.setTimeBase(s, v);
    case c::TriggerSource:
        return driver.setTriggerSource(s, v);
    case c::TriggerCoupling:
        return driver.setTriggerCoupling(s, v);
    case c::TriggerMode:
        // Any mode but single resets the run state to 0, so the next press of Run/Stop sends 1.
        if (v != c::SingleMode) setUp.runState = 0;
        return driver.setTriggerMode(s, v);
    case c::TriggerSlope:
        // The driver's slope table lists the rising slope first.
        return driver.setTriggerSlope(s, v == 0 ? 1 : 0);
    case c::RunStop: {
        // In single mode the button sends the single-mode value itself and leaves the stored run
        // state alone.
        if (ui::intValue(panel, c::TriggerMode) == c::SingleMode) return driver.runStop(s, c::SingleMode);
        // The state flips before it is sent: 0 becomes 1, any other value becomes 0. If the
        // command is refused, the read-back in commit replaces it, provided that reading succeeds.
        setUp.runState = setUp.runState == 0 ? 1 : 0;
        return driver.runStop(s, setUp.runState);
    }
    default:
        return std::nullopt;
    }
}

void closePanel(int panel) {
    if (link::Session* s = openSession()) s->write(":SYST:KLOC OFF\n");
    closeDialog(panel);
}

void autoset(InstrumentDriver& driver, link::Session& s, int panel) {
    ui::WaitCursor wait;
    const link::Status status = driver.autoset(s);
    if (status < 0) {
        shell::PopupErreur(status);
        return;
    }
    LectureConfig6333(panel);
}

void commit(int panel, int control) {
    // Handled before the session and driver checks, so the panel can still be closed once the link
    // is gone.
    if (control == c::Close) {
        closePanel(panel);
        return;
    }
    link::Session* s = openSession();
    const auto driver = connectedDriver();
    if (!s || !driver || driver->family() != instrument::kFamilyKT6333) return;
    if (control == c::Autoset) {
        autoset(*driver, *s, panel);
        return;
    }
    const auto status = send(*driver, *s, panel, control, ui::intValue(panel, control));
    // No status means the control sends nothing; zero and positive statuses both count as success.
    if (!status || *status >= 0) return;
    shell::PopupErreur(*status);
    // The panel shows what the instrument really has (unless the link was lost meanwhile).
    if (openSession()) LectureConfig6333(panel);
}
} // namespace

int LectureConfig6333(int panel) {
    link::Session* s = openSession();
    if (!s) return 0;
    for (auto& f : instrument::instrumentGlobals().SetUp.offsetFactor)
        f = 1.0;
    Settings6333 read;
    // The values that were obtained are shown even when the status is negative; only the run state
    // below depends on it.
    const link::Status status = readSettings6333(*s, read);
    for (int k = 0; k < c::Channels; ++k) {
        const auto i = static_cast<std::size_t>(k);
        setIfRead(panel, c::FirstRange + k, read.range[i]);
        setIfRead(panel, c::FirstRangeTwin + k, read.range[i]);
        setIfRead(panel, c::FirstCoupling + k, read.coupling[i]);
    }
    setIfRead(panel, c::TimeBase, read.timeBase);
    setIfRead(panel, c::TimeBaseTwin, read.timeBase);
    setIfRead(panel, c::TriggerSource, read.triggerSource);
    setIfRead(panel, c::TriggerSlope, read.triggerSlope);
    setIfRead(panel, c::TriggerCoupling, read.triggerCoupling);
    setIfRead(panel, c::TriggerMode, read.triggerMode);
    if (status >= 0) instrument::instrumentGlobals().SetUp.runState = read.runState;
    return status < 0 ? status : 0;
}

int Controle6333(int panel, int control, Event event, int, int) {
    if (event != Event::ValueChanged && event != Event::Commit) return 0;
    // The twins follow their rings as they change (and on a commit that came without a change).
    if (control == c::TimeBase) ui::setValue(panel, c::TimeBaseTwin, ui::intValue(panel, control));
    // The twins lie in the same channel order, so the offset from FirstRange gives the twin: the
    // third range ring (offset 2) sets FirstRangeTwin + 2.
    if (control >= c::FirstRange && control < c::FirstRange + c::Channels)
        ui::setValue(panel, control - c::FirstRange + c::FirstRangeTwin, ui::intValue(panel, control));
    // Only a commit reaches the instrument; a plain change stops at the twin.
    if (event == Event::Commit) commit(panel, control);
    return 0;
}

void registerControle6333Callback() {
    ui::registerCallback(kControl6333Callback, Controle6333);
}

void openControl6333Panel() {
    link::Session* s = openSession();
    if (!s) return;
    const int panel = loadDialogPanel(c::Panel);
    if (panel <= 0) return;
    ui::setPanelTitle(panel, std::string(shell::texts::statusBarControl.shown()));
    ui::WaitCursor wait;
    // Sent only once the panel has loaded, as closing the panel is what sends the matching unlock.
    s->write(":SYST:KLOC ON\n");
    // An error with the session still open is reported, and the panel is shown all the same.
    if (const int status = LectureConfig6333(panel); status < 0) {
        shell::PopupErreur(status);
        // The link was lost while reading: no panel showing settings that were never read.
        if (!openSession()) {
            ui::discardPanel(panel);
            return;
        }
    }
    // Released by hand, since the wait cursor would otherwise last until the function returns,
    // after the pop-up is installed.
    wait.release();
    ui::installPopup(panel);
}

} // namespace vk::control::older
