#pragma once
// What the older families' dialogs share: where their panels come from, the open session and the
// connected family's driver, and closing a pop-up dialog.
#include "instrument/driver/instrument_driver.h"
#include "platform/link/session.h"

#include <filesystem>
#include <memory>

namespace vk::control::older {

// The program's resource file (vkdoran.uir in the program folder).
std::filesystem::path resourceFile();

// Loads panel `number` as a child of the main window (a top-level panel when there is none);
// the handle or a negative status.
int loadDialogPanel(int number);

// The open instrument session, or null.
link::Session* openSession();

// The connected family's driver, or null (no family, or one without a driver here).
std::unique_ptr<instrument::InstrumentDriver> connectedDriver();

// Removes the pop-up and discards the panel.
void closeDialog(int panel);

} // namespace vk::control::older
