#include "shell/windows_files/backing_files.h"

#include "files/trace_model.h"
#include "platform/paths/paths.h"
#include "shell/windows_files/window_close.h"

#include <fmt/format.h>
#include <system_error>

namespace vk::shell {

namespace fs = std::filesystem;

std::string backingFileName(int window, int slot) {
    return fmt::format("____F{}{}_.tmp", window, slot);
}

fs::path backingFilePath(const fs::path& folder, int window, int slot) {
    return folder / backingFileName(window, slot);
}

fs::path backingFilePath(int window, int slot) {
    return backingFilePath(vk::paths::workFolder(), window, slot);
}

fs::path traceClipboardPath() {
    return vk::paths::workFolder() / traceClipboardFileName;
}

std::vector<BackingFileStep> backingFileStepsOnClose(const fs::path& folder, int closed, int count) {
    std::vector<BackingFileStep> steps;
    if (closed < 0 || closed >= count) return steps;
    for (int t = 0; t < files::kSlotCount; ++t)
        steps.push_back({BackingFileStep::Kind::Remove, {}, backingFilePath(folder, closed, t)});
    for (const WindowMove& move : windowMovesOnClose(closed, count))
        for (int t = 0; t < files::kSlotCount; ++t)
            steps.push_back({BackingFileStep::Kind::MoveOrClear, backingFilePath(folder, move.from, t),
                             backingFilePath(folder, move.to, t)});
    return steps;
}

void applyBackingFileSteps(const std::vector<BackingFileStep>& steps) {
    for (const auto& step : steps) {
        std::error_code ec;
        if (step.kind == BackingFileStep::Kind::MoveOrClear && fs::exists(step.source, ec)) {
            fs::rename(step.source, step.target, ec);
        } else {
            fs::remove(step.target, ec);
        }
    }
}

} // namespace vk::shell
