#pragma once
// What the user sees when the firmware check closed the session for an upgrade: the loader
// starts with the image to send, or a message and the maker's download page.
#include "instrument/firmware_check.h"
#include "shell/text/local_text.h"

namespace vk::shell {

// `lancerProc3`.
extern const BilingualText lancerProc3;

// Carries out the route the check chose (installed as the instrument's firmwareUpgrade hook).
void showFirmwareUpgrade(const instrument::FirmwareUpgrade& upgrade);

} // namespace vk::shell
