#pragma once
// Screen copies from the instrument's front panel for the import dialog: the instrument copies
// its screen and the image lands in a transfer file of the private work folder.
#include "platform/link/session.h"

#include <string>

namespace vk::control {

// KT6333 family: the bitmap itself comes over the link (three reads of 60000, 60000 and 33718
// bytes on RS-232, one read of 153718 otherwise) and is written from its "BM" on to the work
// folder's file of that name. A failed read or a short total writes nothing and gives the read's
// failure (the time-out when the read itself succeeded).
inline constexpr std::size_t kKt6333BitmapBytes = 153718;
link::Status DeclencheHardcopy6333(link::Session& session, const std::string& name, bool rs232);

// Current family: the instrument stores its screen as a file (a .png in "/screenshots" on a
// Pavona IV, on its card when it has one; a .BMP on the others; a Quillaven handheld names the
// file itself), which is then fetched and left in the work folder's file `name`. 0 or a negative
// status; a file the instrument did not keep is reported as a full memory.
link::Status DeclencheHardcopyDRL9676(link::Session& session, const std::string& name);

} // namespace vk::control
