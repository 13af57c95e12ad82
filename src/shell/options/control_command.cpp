/*
 * Opens the Control panel after bringing the instrument into a mode the panel can work with.
 * CmdOptionsControl opens the device, shows a panel that is already loaded if there is one, and
 * otherwise chooses by instrument family. For the current family prepareScopeMode first asks for
 * the mode and switches it if the user agrees. The panels are reached through optionsHooks(), and
 * the outcome is left in optionsState(), where the communication dialog reads it.
 */
#include "shell/options/control_command.h"

#include "instrument/instrument_globals.h"
#include "instrument/instrument_session.h"
#include "instrument/model_band.h"
#include "platform/clock/clock.h"
#include "platform/message_numbers.h"
#include "platform/ui/cursor.h"
#include "platform/ui/prompter.h"
#include "shell/errors/error_messages.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/options/options_texts.h"
#include "shell/text/shell_texts.h"

#include <fmt/format.h>

namespace vk::shell::options {

namespace {

using namespace vk::instrument;

constexpr std::size_t kReplyMax = 20;
constexpr long kModeSwitchMs = 5000;
constexpr long kTransientOffMs = 1000;

// Units of the vertical position per division, by instrument line.
constexpr double kPavonaUnits = 125;
constexpr double kQuillavenUnits = 24;
constexpr double kStandardUnits = 22;

bool holds(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

void send(link::Session& session, std::string_view command) {
    DialCom::Guard busy;
    session.write(command);
}

// The guard lasts until the function returns, so it covers the wait for the reply as well as the
// write. The read's own result is not used: with nothing received the callers get an empty string.
std::string query(link::Session& session, std::string_view command) {
    DialCom::Guard busy;
    session.write(command);
    std::string reply;
    session.read(reply, kReplyMax);
    return reply;
}

// "Warning !": message 13 and "Do you want to continue ?", Yes or No (No on Enter and Escape).
bool userGoesOn() {
    // CmdOptionsControl is showing the wait cursor at this point; the question needs the normal
    // one for as long as it is open.
    ui::NormalCursor normal;
    const std::string text =
        fmt::format("{}\n{}\n", erreur[msg::ScopeModeRequired].shown(), texts::continueQuestion.shown());
    return ui::prompter().question(std::string(texts::attention.shown()), text,
                                   std::string(shell::texts::noYes.shownSecond()),
                                   std::string(shell::texts::noYes.shownFirst()), false, false);
}

} // namespace

bool prepareScopeMode(link::Session& session, InstrumentState& state) {
    auto& os = optionsState();
    const std::string mode = query(session, "\rDEV:MOD?\r");
    // EYE is accepted as it stands, without a question or a switch, and only sets accumulationMode
    // below. An empty or unknown reply counts as another mode and leads to the question.
    const bool eye = holds(mode, "EYE");
    if (!holds(mode, "SCOP") && !eye) {
        if (!userGoesOn()) {
            os.ModeScopeActif = 0;
            return false;
        }
        send(session, "DEV:MOD SCOP\r");
        // The wait lies outside the guard in send, and it holds back the next query until the mode
        // change has had its time.
        clock::sleepMs(kModeSwitchMs);
    }
    os.ModeScopeActif = 1;
    if (eye) state.accumulationMode = 1;
    if (!state.quillaven) {
        const std::string transient = query(session, "CALC:TRAN:FREQ?\r");
        // Only the first character counts, so a line ending after the 1 does no harm; an empty
        // reply leaves the setting alone.
        if (!transient.empty() && transient.front() == '1') {
            send(session, "CALC:TRAN:FREQ 0\r");
            clock::sleepMs(kTransientOffMs);
        }
    }
    return true;
}

std::string controlPanelTitle() {
    return fmt::format("{} : {}", shell::texts::statusBarControl.shown(),
                       instrumentGlobals().SetUp.identificationText);
}

void CmdOptionsControl() {
    if (OpenDev() < 0) return;
    const auto& hooks = optionsHooks();
    // A panel that is already loaded ends the command here, so the mode is not queried again and
    // ModeScopeActif keeps its last value.
    if (hooks.showLoadedControlPanel && hooks.showLoadedControlPanel()) return;
    ui::WaitCursor wait;
    auto& g = instrumentGlobals();
    auto& st = g.SetUp;
    if (st.FamilyCode == kFamilyKT6333) {
        if (hooks.openControl6333Panel)
            hooks.openControl6333Panel();
        else
            notYetAvailable("The KT6333 Control panel", "the KT6333 Control panel code");
        return;
    }
    // The mode dialogue is the current family's: older families do not know these commands.
    if (st.FamilyCode == kFamilyCurrent && st.modelNumber != model::k805 && g.session) {
        // Declining is not recorded as an error: ErrConfig stays as it was, and ModeScopeActif 0
        // carries the answer.
        if (!prepareScopeMode(*g.session, st)) return;
    }
    // pavonaIV is tested first, so it gives 125 even if quillaven is also set; with neither set
    // the value is 22.
    st.positionUnitsPerDivision = st.pavonaIV    ? kPavonaUnits
                                  : st.quillaven ? kQuillavenUnits
                                                 : kStandardUnits;
    if (!hooks.loadControlPanel) {
        // Not yet available: the Control panel comes with the instrument control code.
        notYetAvailable("The Control panel", "the Control panel code");
        return;
    }
    if (hooks.loadControlPanel() < 0) {
        optionsState().ErrConfig = 1;
        return;
    }
    const bool current = st.FamilyCode == kFamilyCurrent;
    // Cleared before the panel is shown, and for the current family only; the other families reach
    // showControlPanel with true and liveRun unchanged.
    if (current) st.liveRun = 0;
    if (hooks.showControlPanel) hooks.showControlPanel(!current);
}

} // namespace vk::shell::options
