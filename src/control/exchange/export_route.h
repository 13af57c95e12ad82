#pragma once
// Which way a file chosen for File command 9 (`CmdFileExport`) goes to the connected instrument,
// decided from the file's first bytes, its size and its name alone (pure: nothing is sent and the
// instrument state is only read).
#include "instrument/instrument_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vk::control {

// How many of the file's first bytes the routing reads.
inline constexpr std::size_t kExportHeadBytes = 200;

// Sizes of the current family's files. A multi-channel trace file is recognised by ".trc" in its
// first 20 bytes, whatever its size, and then counts as kMultiChannelClass.
namespace export_size {
inline constexpr std::uintmax_t kTrace50000 = 200034;
inline constexpr std::uintmax_t kTrace2500 = 10034;
inline constexpr std::uintmax_t kPersistence = 44044;
inline constexpr std::uintmax_t kHandheldTrace = 10036;
inline constexpr std::uintmax_t kMultiChannelClass = 400194;
} // namespace export_size

enum class ExportRoute {
    Refused,      // message says why
    Kt7833Setup,  // dvKT7833_readWriteSetup from the ':' at setupStart
    OlderSetup,   // dvKT5833_readWriteSetup from the '#' at setupStart
    CurrentSetup, // dvDRL9676_saveSetup in restore mode
    CurrentTrace, // dvDRL9676_fileTransfer to the instrument, or the trace-number popup
};

struct ExportPlan {
    ExportRoute route = ExportRoute::Refused;
    int message = 0;            // the numbered message of a refusal
    std::optional<int> idxEx2;  // the kind of file exported, when the routing sets it
    std::size_t setupStart = 0; // offset in the head of the setup bytes sent (older families)
    bool numbered = false;      // a Quillaven handheld: the trace-number popup chooses the name
};

struct ExportFile {
    std::string_view head;     // the file's first bytes (at most kExportHeadBytes)
    std::uintmax_t size = 0;   // the file's size
    std::string_view fileName; // the file's name (without its folder)
    bool controlPanelOpen = false;
};

// Whether a settings record of that size suits the connected current-family model.
bool setupSizeSuits(std::uintmax_t size, const instrument::InstrumentState& setUp);
// Whether a trace file of that size (or the multi-channel class) suits it.
bool traceSizeSuits(std::uintmax_t sizeClass, const instrument::InstrumentState& setUp);

ExportPlan planExport(const ExportFile& file, const instrument::InstrumentState& setUp);

} // namespace vk::control
