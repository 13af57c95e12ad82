#pragma once
// The globals of trace files and data formats, gathered in one record that tests can reset.
#include "files/recent_files.h"
#include "files/trace_model.h"

namespace vk::files {

struct FilesState {
    TraceModel waveInfo; // descriptors and samples per window and slot
    RecentFiles nom;     // recent files, newest first
    int idxEx = 0;       // type of the file last opened by type (default filter of the Open dialog)
    int MemoChannel = 0; // 0, or the channel (1 to 4) a multi-channel file was just fetched for
};

FilesState& filesState();
void resetFilesState();

// Sets MemoChannel for a channel fetch and clears it again unless the fetch is kept, so that a
// failed fetch never leaves a stale channel for the next file opened.
class MemoChannelClaim {
public:
    MemoChannelClaim(int& memoChannel, int channel) : memo_(memoChannel) { memo_ = channel; }
    ~MemoChannelClaim() {
        if (!kept_) memo_ = 0;
    }
    MemoChannelClaim(const MemoChannelClaim&) = delete;
    MemoChannelClaim& operator=(const MemoChannelClaim&) = delete;
    void keep() { kept_ = true; }

private:
    int& memo_;
    bool kept_ = false;
};

} // namespace vk::files
