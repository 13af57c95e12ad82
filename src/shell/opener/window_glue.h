#pragma once
// Steps the window-file openers share: making a window, the position marker of a recorder or
// persistence layer, the scales strip's legend and the read-out refresh.
#include "files/trace_model.h"

#include <filesystem>
#include <string>

namespace vk::shell::opener {

inline constexpr int kWriteError = 24; // "Error writing file "
inline constexpr int kNoWaveform = 14; // "No waveform in this graph"
inline constexpr int kBlack = 0x000000;
inline constexpr int kRecorderKind = 19;
inline constexpr int kPersistenceKind = 18;
inline constexpr std::string_view kTransferFile = "______z_.tmp";

bool isGraphWindow(int w);
// File command 3; the new window's index (then the active one), or -1 (File command 3 said why).
int newWindow();
// (int)((225 - position) x (H - 16) / 200 + 5), kept between 2 and H - 16 (then titled "<t+1> >").
void placeLayerMarker(int panel, int slot, int position, int colour);
// Redraws the legend when the scales strip is shown.
void refreshLegend(int w);
// Raises a commit on the graph so that the cursor read-outs follow the new content.
void refreshReadouts(int panel);
// The window's title in the window selector of the Display tab.
void setSelectorTitle(int w, const std::string& title);
// Reads at most maxBytes of the file; false when it cannot be read.
bool readHead(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

} // namespace vk::shell::opener
