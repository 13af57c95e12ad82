#pragma once
// The keyboard shortcuts of the main window: which command a key combination runs.
#include <optional>

namespace vk::shell {

enum class ShortcutGroup { File, Edit, Display, Help, Window };

struct Shortcut {
    ShortcutGroup group;
    int command;
    bool operator==(const Shortcut&) const = default;
};

// keyCode: a key code of the UI façade (character or virtual key with the Ctrl, Shift and Alt
// bits). Ctrl+N File 3, Ctrl+O File 4, Ctrl+S File 5, Ctrl+P File 11, Ctrl+F4 File 6, Ctrl+X Edit 16,
// Ctrl+C Edit 17, Ctrl+V Edit 18, Backspace Edit 19, Shift+Ctrl+C Edit 26, Ctrl++ Display 55,
// Ctrl+- Display 56, F1 Help 67, Shift+F4 Window 64, Shift+F5 Window 63. Other keys: nothing.
std::optional<Shortcut> shortcutFor(int keyCode);

} // namespace vk::shell
