#pragma once
// What the Display commands need from parts of the program built elsewhere: the colours dialog,
// the function dialog and the real-time window. An empty member means that part is not there yet:
// the command then ends at a "not yet available" note naming what brings it.
#include "platform/scoped_override.h"
#include <functional>

namespace vk::shell::display_ui {

struct DisplayHooks {
    std::function<void()> colourDialog;   // Colours (53): the colours dialog
    std::function<void()> functionDialog; // Function (61), after its checks: the function dialog
    // The real-time window (grafic -3): grid (50), delta cursors (51) and full screen (58). Each
    // ends by making the real-time window the active panel.
    std::function<void()> liveGrid;
    std::function<void()> liveDeltaCursors;
    std::function<void()> liveFullScreen;
    // A display colour changed in the colours dialog (entry 5 background, 6 and 7 delta cursors,
    // 8 grid; colour 0xRRGGBB): the real-time window takes it while the live view runs (for
    // entries 5 and 8, unless the instrument is a handheld). Empty: there is no real-time window.
    std::function<void(int entry, int colour)> liveColour;
};

DisplayHooks& displayHooks();

// Installs hooks for the life of this object, then puts the previous ones back.
struct ScopedDisplayHooks : ScopedOverride<DisplayHooks> {
    explicit ScopedDisplayHooks(DisplayHooks value) : ScopedOverride(displayHooks(), std::move(value)) {}
};

// Runs the hook, or notes that the feature is not available yet.
void runHook(const std::function<void()>& hook, const char* what, const char* providedBy);

} // namespace vk::shell::display_ui
