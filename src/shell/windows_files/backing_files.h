#pragma once
// Hidden working files of the graph windows: the backing file of each trace (the copy of the file
// it was opened from, "____F<window><slot>_.tmp") and the trace clipboard ("____F99_.tmp"). They
// all live in the private working folder of the run; these functions are the one spelling.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vk::shell {

inline constexpr std::string_view traceClipboardFileName = "____F99_.tmp";

// "____F%i%i_.tmp" of the window index and the trace slot (window 10, slot 3: "____F103_.tmp").
std::string backingFileName(int window, int slot);

std::filesystem::path backingFilePath(const std::filesystem::path& folder, int window, int slot);
// In the private working folder.
std::filesystem::path backingFilePath(int window, int slot);
std::filesystem::path traceClipboardPath();

// One file operation of a window close.
struct BackingFileStep {
    enum class Kind {
        Remove,     // delete target
        MoveOrClear // rename source to target; when source does not exist, delete target
    };
    Kind kind = Kind::Remove;
    std::filesystem::path source;
    std::filesystem::path target;
    bool operator==(const BackingFileStep&) const = default;
};

// Closing window `closed` of `count` open windows: delete exactly that window's five backing
// files, then move the backing files of every later window down by one index, slot by slot, so
// that each window keeps its own traces' files under its new index.
std::vector<BackingFileStep> backingFileStepsOnClose(const std::filesystem::path& folder, int closed,
                                                     int count);

// Runs the steps in order; a step that fails (a slot without backing file) is skipped.
void applyBackingFileSteps(const std::vector<BackingFileStep>& steps);

} // namespace vk::shell
