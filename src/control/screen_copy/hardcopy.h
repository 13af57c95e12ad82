#pragma once
// Screen copies from the instrument's front panel for the import dialog: the instrument copies
// its screen and the image lands in a transfer file of the private work folder.
#include "platform/link/session.h"

#include <string>

namespace vk::control {

// KT6333 family: the bitmap itself comes over the link, after whatever the instrument sends before
// its "BM". Once a "BM" is found whose header gives a size (32-bit little-endian after "BM") of
// at most 153718 bytes, exactly that many bytes from the "BM" are read and written to the work
// folder's file of that name. Without such a "BM", 153718 bytes are read and written from the
// first "BM" on (from the start when there is none). Nothing is written when the image does not
// complete: no byte at all gives the read's failure (the link is gone), an image cut short gives
// kReplyNotUnderstood after the link was drained.
inline constexpr std::size_t kKt6333BitmapBytes = 153718;
link::Status DeclencheHardcopy6333(link::Session& session, const std::string& name, bool rs232);

// The time-out of the KT6333 image reads (30 s; tests shorten it).
struct Kt6333HardcopyTiming {
    int timeoutMs = 30000;
};
Kt6333HardcopyTiming& kt6333HardcopyTiming();

// Current family: the instrument stores its screen as a file (a .png in "/screenshots" on a
// Pavona IV, on its card when it has one; a .BMP on the others; a Quillaven handheld names the
// file itself), which is then fetched and left in the work folder's file `name`. 0 or a negative
// status; a file the instrument did not keep is reported as a full memory.
link::Status DeclencheHardcopyDRL9676(link::Session& session, const std::string& name);

} // namespace vk::control
