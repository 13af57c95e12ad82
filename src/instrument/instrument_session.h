#pragma once
// The one instrument session: opening and identifying it (`dvKT5833_init`, for every family),
// closing it (`dvKT5833_close`) and `OpenDev`, which every instrument command starts with.
// User-facing effects (messages, the communication dialog, the status bar, the wait cursor) go
// through the hooks of instrument_hooks.h.
#include "platform/link/resource_manager.h"
#include "platform/link/session.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vk::instrument {

// 0 when a session is open and usable, -1 otherwise. A failed attempt closes the session, shows
// message 20 and opens the communication dialog (Options item 29); a hand-over to the firmware
// loader (-9999) is silent.
int OpenDev();

// Opens a session on resourceName (on `IdRessource` 3, the USB search instead), finds and, when
// identify is non-zero, identifies the instrument into `SetUp`, and leaves the session in
// session. 0 or a non-negative status on success; -9999 after a hand-over to the loader;
// -1 or a negative link status on failure (session may then hold a partly probed session).
int dvKT5833_init(const std::string& resourceName, std::int16_t identify,
                  std::unique_ptr<link::Session>& session);

// Closes the session and drops the resource manager; returns status.
int dvKT5833_initCleanUp(std::shared_ptr<link::ResourceManager>& rm, std::unique_ptr<link::Session>& session,
                         int status);

// Closes the session whatever the family: the Control panel first, the in-use marker off, the
// FTP server over Ethernet; `FamilyCode` and `ouverture` back to 0. Returns the status of closing.
int dvKT5833_close(std::unique_ptr<link::Session>& session);

} // namespace vk::instrument
