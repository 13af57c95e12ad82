#pragma once
// `PAVONA4_FileTransfer`: several files of a Pavona IV's memory copied one after the other into a
// folder of the PC, the acquisition paused meanwhile. Each file is streamed from its block into a
// temporary beside its target and takes its name only when the whole block arrived, so a failed
// file leaves nothing half-written and a file of the PC is replaced only after the user agreed.
#include "platform/link/session.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::control {

// The largest file taken from the instrument's memory.
inline constexpr std::size_t kMultiFileMaxBytes = 64u * 1024u * 1024u;

// One entry of the file list: "/folder/name" split, or nullopt when it is not of that form or
// its parts cannot be used (a name with a separator, "..", a quote or a control character).
struct MultiFileEntry {
    std::string folder; // without its leading '/'
    std::string name;
};
std::optional<MultiFileEntry> parseMultiFileEntry(std::string_view entry);

// The progress line: "File : 3 / 20  -  00:01:07" in the user's language.
std::string multiFileProgressText(std::string_view fileWord, int index, int count, long long seconds);

struct MultiFileReport {
    int copied = 0;
    std::vector<std::string> failed;  // entries that could not be copied, in list order
    std::vector<std::string> skipped; // existing files the user chose to keep
};

struct MultiFileCalls {
    // Before each entry: its number (from 1), the count and the seconds since the start.
    std::function<void(int index, int count, long long seconds)> progress;
    // An existing PC file: true to replace it.
    std::function<bool(const std::filesystem::path& file)> confirmReplace;
};

// Copies the entries (storage by source: 1 "LOCAL", 2 "SDCARD") into folder. 0 when every file
// with a '.' in its entry was copied or kept, -1 when any failed (report names them).
int transferFilesTo(link::Session& session, const std::vector<std::string>& files, int source,
                    const std::filesystem::path& folder, const MultiFileCalls& calls,
                    MultiFileReport& report);

} // namespace vk::control
