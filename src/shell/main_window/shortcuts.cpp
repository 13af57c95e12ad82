#include "shell/main_window/shortcuts.h"

#include "platform/ui/types.h"

#include <array>

namespace vk::shell {

namespace {

namespace key = ui::key;

struct Entry {
    int keys;
    Shortcut shortcut;
};

constexpr std::array<Entry, 15> kTable{{
    {key::Ctrl | 'N', {ShortcutGroup::File, 3}},
    {key::Ctrl | 'O', {ShortcutGroup::File, 4}},
    {key::Ctrl | 'S', {ShortcutGroup::File, 5}},
    {key::Ctrl | 'P', {ShortcutGroup::File, 11}},
    {key::Ctrl | key::f(4), {ShortcutGroup::File, 6}},
    {key::Ctrl | 'X', {ShortcutGroup::Edit, 16}},
    {key::Ctrl | 'C', {ShortcutGroup::Edit, 17}},
    {key::Ctrl | 'V', {ShortcutGroup::Edit, 18}},
    {key::Backspace, {ShortcutGroup::Edit, 19}},
    {key::Shift | key::Ctrl | 'C', {ShortcutGroup::Edit, 26}},
    {key::Ctrl | '+', {ShortcutGroup::Display, 55}},
    {key::Ctrl | '-', {ShortcutGroup::Display, 56}},
    {key::F1, {ShortcutGroup::Help, 67}},
    {key::Shift | key::f(4), {ShortcutGroup::Window, 64}},
    {key::Shift | key::f(5), {ShortcutGroup::Window, 63}},
}};

} // namespace

std::optional<Shortcut> shortcutFor(int keyCode) {
    // '+' and '-' often need Shift on the keyboard: Ctrl with them counts with or without it.
    const int code = key::code(keyCode);
    if ((code == '+' || code == '-') && (keyCode & key::Ctrl) && !(keyCode & key::Alt))
        keyCode &= ~key::Shift;
    for (const Entry& e : kTable)
        if (e.keys == keyCode) return e.shortcut;
    return std::nullopt;
}

} // namespace vk::shell
