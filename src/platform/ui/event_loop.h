#pragma once
// The event loop, deferred calls from other threads, and waiting for the user's next commit.
#include <functional>
#include <optional>

#include "platform/ui/types.h"

namespace vk::ui {

// Runs the event loop until quitUserInterface; returns the code given to it.
int runUserInterface();
// Ends runUserInterface (and any waitUserEvent) with that code. Safe before the loop runs: the next
// runUserInterface returns at once.
void quitUserInterface(int code = 0);
// Handles pending events (lets pending drawing happen) and returns.
void processEvents();

// Queues fn to run on the UI thread, from any thread. The UI thread owns every widget: worker
// threads hand their results over this way.
void postToUi(std::function<void()> fn);
bool onUiThread();

// The main callback: events that concern the whole program rather than a panel (Event::EndTask when
// the desktop session ends).
using MainCallback = std::function<void(Event event)>;
void setMainCallback(MainCallback fn);

// Runs after every event that reached a callback (panel, control or menu item), once the outermost
// callback has returned: the program's "after every event" duties. An empty function removes it.
void setAfterEventHook(std::function<void()> fn);

struct UserEvent {
    int panel = 0;
    int control = 0;
};
// Waits for the next commit event of any control (callbacks still run) and returns its panel and
// control. wait false: handles pending events once and returns a commit if one happened. Nothing
// when no commit came (or the loop was quit while waiting).
std::optional<UserEvent> waitUserEvent(bool wait);

} // namespace vk::ui
