#pragma once
// The Display command dispatcher (GestionAffichage) and the Display tab (GestionAffichage2) as
// decisions: which window a command acts on, which numbered error refuses it, and what a tab event
// does. The caller runs the decisions on the widgets.
#include "platform/ui/types.h"

#include <optional>
#include <vector>

namespace vk::shell::display {

namespace command {
inline constexpr int Grid = 50;
inline constexpr int DeltaCursors = 51;
inline constexpr int Scales = 52;
inline constexpr int Colours = 53;
inline constexpr int ZoomIn = 55;
inline constexpr int ZoomOut = 56;
inline constexpr int FullScreen = 58;
inline constexpr int XY = 60;
inline constexpr int Function = 61;
} // namespace command

// grafic: the active graph window (0 or more), -1 none, -2 the Control panel, -3 the live window.
inline constexpr int kLiveWindow = -3;

enum class DisplayTarget {
    Nothing,     // unknown id, or full screen with no graph or live window active
    Refused,     // show errorNumber
    GraphWindow, // act on Info[grafic]
    LiveWindow,  // act on the real-time window
    NoWindow,    // the command needs no window (colours)
};

struct DisplayRoute {
    DisplayTarget target = DisplayTarget::Nothing;
    int errorNumber = 0;
    bool operator==(const DisplayRoute&) const = default;
};

// Grid, delta cursors and full screen act on a graph window or the live window; the strip, zoom,
// XY and function commands on a graph window only; with none of them active the command shows
// error 4, except full screen, which then does nothing. Ids other than 50 to 53, 55, 56, 58, 60,
// 61 do nothing.
DisplayRoute routeDisplayCommand(int id, int grafic);

// Further checks of the XY command on the active graph window, in order: kind 0 (error 5), fewer
// than 12 windows open (error 1), cursor 1 on a trace point (error 14), two traces or more (16).
std::optional<int> xyRefusal(int kind, int openWindows, bool cursorOnPoint, int traceCount);
// And of the function command: not an XY, persistence, recorder or FFT window (error 5), fewer than
// 12 windows open (error 1), cursor 1 on a trace point (error 14).
std::optional<int> functionRefusal(int kind, int openWindows, bool cursorOnPoint);

// The Display tab page (GestionAffichage2).
inline constexpr int kTabHighlightColour = 0xFFCC00;

enum class TabDispatcher { Display, Window };

struct TabCommand {
    TabDispatcher dispatcher = TabDispatcher::Display;
    int id = 0;
    bool operator==(const TabCommand&) const = default;
};

struct TabAction {
    bool clearHighlights = false; // controls 2 to 12 and the selector's frame back to transparent
    std::vector<int> highlight;   // controls to give the highlight colour
    bool highlightSelectorFrame = false;
    std::optional<TabCommand> command;
    bool activateSelectedWindow = false; // the window chosen in the selector (control 13)
    bool operator==(const TabAction&) const = default;
};

TabAction displayTabEvent(int control, ui::Event event);

} // namespace vk::shell::display
