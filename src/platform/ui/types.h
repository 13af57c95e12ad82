#pragma once
// Basic types of the UI façade: handles, colours, rectangles, event kinds, key codes, status codes
// and the callback signatures. Everything here is plain C++ (no Qt).
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace vk::ui {

// Colours are 0xRRGGBB integers. kTransparent stands for "no background".
using Colour = int;
constexpr Colour kTransparent = 0x1000000;

// Geometry in pixels. For controls: the body relative to the panel's top-left corner. For child
// panels: the client area (below the title bar) relative to the parent panel. For top-level panels:
// the client area on the screen.
struct Rect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A control or item value.
using Value = std::variant<int, double, std::string>;

// Event kinds passed to callbacks. The numbers are fixed: code elsewhere stores and compares them.
enum class Event : int {
    Commit = 1,          // the user committed a change (button press, choice, Enter)
    ValueChanged = 2,    // the value is changing (before or without a commit)
    LeftClick = 3,       // left button pressed; d1 = y, d2 = x (panel coordinates)
    LeftDoubleClick = 4, // d1 = y, d2 = x
    RightClick = 5,      // right button pressed; d1 = y, d2 = x
    KeyPress = 7,        // d1 = key code with modifiers (see namespace key); return non-zero to swallow
    GotFocus = 8,        // panel became the active panel / control got the keyboard focus
    LostFocus = 9,
    Close = 11,            // the user asked to close the panel (the panel stays until discarded)
    PanelSize = 12,        // panel resized by the user; d1 = height, d2 = width
    PanelMove = 13,        // panel moved by the user; d1 = top, d2 = left
    EndTask = 14,          // the session ends (log-off, shutdown)
    TimerTick = 20,        // timer control fired
    MarkerReleased = 21,   // a movable control was dropped; d1 = new top, d2 = new left
    ItemExpand = 25,       // a tree item was expanded or collapsed; d1 = item index
    MousePointerMove = 33, // d1 = y, d2 = x
    LeftClickUp = 34,      // left button released; d1 = y, d2 = x
    RightClickUp = 35,     // right button released; d1 = y, d2 = x
    PanelSizing = 36,      // panel being resized by the user; d1 = height, d2 = width
    TrayMenu = 1012,       // a tray-menu item was chosen; d1 = item id
};

// Key codes of KeyPress events: a character code (letters upper-case) or a virtual key, plus
// modifier bits.
namespace key {
constexpr int Ctrl = 0x100000;
constexpr int Shift = 0x200000;
constexpr int Alt = 0x400000;
constexpr int ModifierMask = Ctrl | Shift | Alt;
constexpr int Virtual = 0xF0000; // virtual keys: Virtual + n
constexpr int Backspace = Virtual + 1;
constexpr int Tab = Virtual + 2;
constexpr int Enter = Virtual + 3;
constexpr int Escape = Virtual + 4;
constexpr int Delete = Virtual + 5;
constexpr int Insert = Virtual + 6;
constexpr int Home = Virtual + 7;
constexpr int End = Virtual + 8;
constexpr int PageUp = Virtual + 9;
constexpr int PageDown = Virtual + 10;
constexpr int Up = Virtual + 11;
constexpr int Down = Virtual + 12;
constexpr int Left = Virtual + 13;
constexpr int Right = Virtual + 14;
constexpr int F1 = Virtual + 0x100; // F1..F24: F1 + (n - 1)
constexpr int f(int n) {
    return F1 + n - 1;
}
constexpr int code(int keyWithModifiers) {
    return keyWithModifiers & ~ModifierMask;
}
} // namespace key

// Status codes: 0 success, negative errors.
enum Status : int {
    kOk = 0,
    kErrFileNotFound = -1,    // resource or picture file missing
    kErrBadResource = -2,     // resource file unreadable or malformed
    kErrPanelNotFound = -3,   // no panel with that number in the resource file
    kErrBadPanel = -4,        // invalid panel handle
    kErrBadControl = -5,      // no such control on the panel
    kErrNotApplicable = -6,   // operation not offered by this kind of control or panel
    kErrBadValue = -7,        // value of the wrong type
    kErrIndexOutOfRange = -8, // item, page or menu index outside the list
    kErrBadImage = -9,        // picture file not decodable
    kErrMenuNotFound = -10,   // no menu bar with that number or bad menu handle
    kErrCancelled = -11,      // the user cancelled (print dialog)
    kErrPrintFailed = -12,    // printing failed
    kErrBadParent = -13,      // invalid parent panel
};
const char* statusText(int status);

// Callback of panels and controls: (panel, control, event, data1, data2). Panel callbacks get
// control 0. Key presses and mouse-button events of a control go to the control callback, then to
// the panel callback (and, from a tab page, on to the panel holding the tab control); a non-zero
// result swallows the event there (a swallowed key does not reach the control's widget).
using Callback = std::function<int(int panel, int control, Event event, int data1, int data2)>;
// Callback of menu items: (menu bar, item id, panel the menu bar belongs to or was shown for).
using MenuCallback = std::function<void(int menuBar, int item, int panel)>;

} // namespace vk::ui
