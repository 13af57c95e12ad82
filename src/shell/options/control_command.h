#pragma once
// Options item 33, `CmdOptionsControl`: connects, prepares a current-family instrument (the
// oscilloscope-mode check, the transient-frequency mode) and opens the Control panel through the
// Control panel's hooks (options_hooks.h).
#include "instrument/instrument_state.h"
#include "platform/link/session.h"

#include <string>

namespace vk::shell::options {

void CmdOptionsControl();

// The current family's preparation before its Control panel opens. Asks for "DEV:MOD?"; when the
// reply holds neither "SCOP" nor "EYE" the user is asked whether to go on (No: `ModeScopeActif`
// 0 and false) and the instrument is put in oscilloscope mode. Then `ModeScopeActif` is 1, an
// eye-diagram instrument gets the accumulation mode, and, except on a Quillaven, the
// transient-frequency mode is switched off. Only for family 'M'.
bool prepareScopeMode(link::Session& session, instrument::InstrumentState& state);

// "%s : %s" of the word "Control" and the instrument's identification text.
std::string controlPanelTitle();

} // namespace vk::shell::options
