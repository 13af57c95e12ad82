#pragma once
// Panels: loaded by number from a resource file (uir_format.h) as top-level windows, as child panels
// inside a parent panel at absolute pixel positions, or shown as modal pop-ups; duplicated and
// discarded. Panels are named by int handles (> 0, never reused in a run); every function answers
// kErrBadPanel for an unknown handle. UI thread only.
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/types.h"

class QWidget;

namespace vk::ui {

// Loads panel `number` of `file`. parent 0: a top-level panel; otherwise a child panel of `parent`
// at the position the resource gives. The panel is hidden until displayed. Returns the handle, or
// kErrFileNotFound / kErrBadResource / kErrPanelNotFound / kErrBadParent.
int loadPanel(int parent, const std::filesystem::path& file, int number);

constexpr int kKeepPosition = INT_MIN;
// Copies a panel with its current state, controls and callbacks into destParent (0: top level),
// titled `title`, at top/left (kKeepPosition keeps the original's). Hidden until displayed.
int duplicatePanel(int destParent, int panel, const std::string& title, int top = kKeepPosition,
                   int left = kKeepPosition);

// Removes a panel, its child panels and tab pages. Safe from the panel's own callbacks: the handle
// is invalid at once and the widgets are deleted when control returns to the event loop.
int discardPanel(int panel);
void discardAllPanels();
bool isPanel(int panel);

// Shows the panel, brings it to the front and makes it the active panel.
int displayPanel(int panel);
int hidePanel(int panel);
bool isPanelVisible(int panel); // its own visibility attribute

// Shows the panel as a modal pop-up: until removed, user input reaches only it (and its child
// panels). Returns at once; the event loop keeps running (see waitUserEvent in event_loop.h).
int installPopup(int panel);
// Removes a pop-up (0: the most recent one) and hides it. Hiding or discarding a pop-up removes it too.
int removePopup(int panel);
int topPopupPanel(); // 0 when none

// Attributes.
int setPanelTitle(int panel, const std::string& title);
std::string panelTitle(int panel);
Rect panelRect(int panel);
int setPanelRect(int panel, const Rect& r);
int setPanelPosition(int panel, int top, int left);
int setPanelSize(int panel, int height, int width);
int setPanelBackground(int panel, Colour c);
Colour panelBackground(int panel);
// Title bar of a child panel (top-level panels use the system's title bar: these do nothing).
int setTitleBarColours(int panel, Colour background, Colour text);
Colour titleBarBackground(int panel);
Colour titleBarTextColour(int panel);
int setTitleBarVisible(int panel, bool shown);
// The panel callback, by registered name or as a function; an empty name or function detaches it.
int setPanelCallback(int panel, const std::string& name);
int setPanelCallback(int panel, Callback fn);

// The active panel (the one with the keyboard focus; a tab page counts as its owner).
int activePanel();
// Brings a panel to the front and makes it active: LostFocus to the old, GotFocus to the new one.
int setActivePanel(int panel);

// Stacking among sibling child panels (or among top-level windows): 0 is the front.
int setPanelZOrder(int panel, int z);
int panelZOrder(int panel);

// The part of the screen (all screens together) that windows may use, less task bars and docks.
Rect availableScreenArea();

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };
int setPanelWindowState(int panel, WindowState s); // top-level panels
WindowState panelWindowState(int panel);

int panelParent(int panel); // 0 for a top-level panel
int panelNumber(int panel); // the number in the resource file
std::vector<int> childPanels(int panel);
// The panel's client area (for the graph control, clipboard and printing).
QWidget* panelWidget(int panel);

// Raises an event to the panel callback as if the user had caused it; returns the callback's result.
int raisePanelEvent(int panel, Event event, int data1 = 0, int data2 = 0);

} // namespace vk::ui
