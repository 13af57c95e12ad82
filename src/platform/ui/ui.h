#pragma once
// The UI façade in one include: panels, controls, menus, pop-ups through the Prompter, tray icon,
// wait cursor, clipboard bitmaps, printing and the event loop. Our own API over Qt Widgets.
#include "platform/ui/clipboard_print.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "platform/ui/tray.h"
#include "platform/ui/types.h"
