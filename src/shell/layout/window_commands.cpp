#include "shell/layout/window_commands.h"

#include "shell/layout/arrange.h"

#include <array>

namespace vk::shell::layout {

WindowAction windowAction(int item) {
    if (item == kCmdWindowCascade) return WindowAction::Cascade;
    if (item == kCmdWindowTile) return WindowAction::Tile;
    return WindowAction::ActivateMatching;
}

std::optional<MenuCommand> contextMenuCommand(int item) {
    static constexpr std::array<MenuCommand, 9> kItems{{
        {CommandGroup::File, 5},
        {CommandGroup::File, 6},
        {CommandGroup::Edit, 26},
        {CommandGroup::Options, 31},
        {CommandGroup::Display, 50},
        {CommandGroup::Display, 51},
        {CommandGroup::Display, 55},
        {CommandGroup::Display, 56},
        {CommandGroup::Display, 58},
    }};
    if (item < 3 || item > 11) return std::nullopt;
    return kItems[static_cast<std::size_t>(item - 3)];
}

TitleColours titleColours(bool hasFocus, int plotBackground, int couleurFond) {
    return hasFocus ? TitleColours{plotBackground, 0xFFFFFF} : TitleColours{couleurFond, 0x000000};
}

} // namespace vk::shell::layout
