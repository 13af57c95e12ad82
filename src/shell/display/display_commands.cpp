#include "shell/display/display_commands.h"

#include "files/trace_model.h"
#include "platform/message_numbers.h"
#include "shell/display/window_kinds.h"
#include "shell/layout/arrange.h"
#include "shell/layout/window_rect.h"
#include "shell/state/ui_ids.h"

namespace vk::shell::display {

namespace {

namespace wk = window_kind;

bool graphWindowActive(int grafic) {
    return grafic >= 0;
}

// The command run by each picture button of the tab, controls 2 to 11.
std::optional<TabCommand> buttonCommand(int control) {
    switch (control) {
    case 2:
        return TabCommand{TabDispatcher::Display, command::Grid};
    case 3:
        return TabCommand{TabDispatcher::Display, command::DeltaCursors};
    case 4:
        return TabCommand{TabDispatcher::Display, command::Colours};
    case 5:
        return TabCommand{TabDispatcher::Display, command::ZoomIn};
    case 6:
        return TabCommand{TabDispatcher::Display, command::ZoomOut};
    case 7:
        return TabCommand{TabDispatcher::Display, command::FullScreen};
    case 8:
        return TabCommand{TabDispatcher::Display, command::XY};
    case 9:
        return TabCommand{TabDispatcher::Display, command::Function};
    case 10:
        return TabCommand{TabDispatcher::Window, layout::kCmdWindowCascade};
    case 11:
        return TabCommand{TabDispatcher::Window, layout::kCmdWindowTile};
    default:
        return std::nullopt;
    }
}

// Pointer over a control: a button lights up; the window selector lights control 12 and its frame;
// the page's background puts every highlight out.
TabAction hover(int control) {
    TabAction a;
    if (control >= 2 && control <= 11) {
        a.highlight = {control};
    } else if (control == 12 || control == display_tab::WindowSelector) {
        a.highlight = {12};
        a.highlightSelectorFrame = true;
    } else if (control >= 25 && control <= 30) {
        a.clearHighlights = true;
    }
    return a;
}

} // namespace

DisplayRoute routeDisplayCommand(int id, int grafic) {
    const bool graph = graphWindowActive(grafic);
    const bool live = grafic == kLiveWindow;
    const DisplayRoute noGraph{DisplayTarget::Refused, msg::NoGraphSelected};
    switch (id) {
    case command::Grid:
    case command::DeltaCursors:
        if (graph) return {DisplayTarget::GraphWindow};
        if (live) return {DisplayTarget::LiveWindow};
        return noGraph;
    case command::FullScreen:
        if (graph) return {DisplayTarget::GraphWindow};
        if (live) return {DisplayTarget::LiveWindow};
        return {};
    case command::Scales:
    case command::ZoomIn:
    case command::ZoomOut:
    case command::XY:
    case command::Function:
        if (graph) return {DisplayTarget::GraphWindow};
        return noGraph;
    case command::Colours:
        return {DisplayTarget::NoWindow};
    default:
        return {};
    }
}

std::optional<int> xyRefusal(int kind, int openWindows, bool cursorOnPoint, int traceCount) {
    if (kind != wk::Traces) return msg::InvalidGraphType;
    if (openWindows >= files::kWindowCount) return msg::TooManyWindows;
    if (!cursorOnPoint) return msg::NoWaveformInGraph;
    if (traceCount < 2) return msg::TwoWaveformsRequired;
    return std::nullopt;
}

std::optional<int> functionRefusal(int kind, int openWindows, bool cursorOnPoint) {
    if (kind == wk::XY || kind == wk::Persistence || kind == wk::Recorder || wk::isFft(kind))
        return msg::InvalidGraphType;
    if (openWindows >= files::kWindowCount) return msg::TooManyWindows;
    if (!cursorOnPoint) return msg::NoWaveformInGraph;
    return std::nullopt;
}

TabAction displayTabEvent(int control, ui::Event event) {
    switch (event) {
    case ui::Event::LeftClickUp: {
        TabAction a;
        a.command = buttonCommand(control);
        a.clearHighlights = a.command.has_value();
        return a;
    }
    case ui::Event::MousePointerMove:
        return hover(control);
    case ui::Event::LeftClick:
        if (control >= 2 && control <= display_tab::WindowSelector) return hover(control);
        return {};
    case ui::Event::Commit:
        if (control == display_tab::WindowSelector) {
            TabAction a;
            a.activateSelectedWindow = true;
            a.clearHighlights = true;
            return a;
        }
        return {};
    default:
        return {};
    }
}

} // namespace vk::shell::display
