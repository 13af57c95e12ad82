#include "files/files_state.h"

namespace vk::files {

FilesState& filesState() {
    static FilesState state;
    return state;
}

void resetFilesState() {
    auto& s = filesState();
    s.waveInfo.clear();
    s.nom = RecentFiles{};
    s.idxEx = 0;
    s.MemoChannel = 0;
}

} // namespace vk::files
