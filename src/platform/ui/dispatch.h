#pragma once
// Internal: raising events to callbacks, modal pop-ups, the active panel, the user-event queue.
#include <functional>
#include <optional>

#include "platform/ui/types.h"

class QKeyEvent;
class QWidget;

namespace vk::ui::detail {

// Control callback; then, for mouse buttons and keys not swallowed (result 0), the panel callbacks
// (see dispatchForwarded). Returns the first non-zero result, else 0.
int dispatchControl(int panel, int control, Event ev, int d1, int d2);
// The panel's own callback only.
int dispatchPanel(int panel, Event ev, int d1, int d2);
// The panel's callback, then, while the panel is a tab page, the callback of the panel holding its
// tab control; stops at the first non-zero result.
int dispatchForwarded(int panel, Event ev, int d1, int d2);

// While alive, a callback runs: when the outermost one ends, the after-event hook runs.
class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};
void setAfterEvent(std::function<void()> fn);

// Escape on a panel (or a tab page of it) commits the panel's close control. True when it did.
bool commitCloseControl(int panel, int keyWithModifiers);

// Whether user input may reach this panel while modal pop-ups are installed.
bool inputAllowed(int panel);
void pushPopup(int panel);
bool dropPopup(int panel); // false when it was not a pop-up
int topPopup();

// Makes a panel the active one (raises it); with events, LostFocus goes to the old active panel
// and GotFocus to the new one.
void activate(int panel, bool withEvents);
// While alive, Qt focus moves do not raise panel focus events (hide, discard).
class QuietFocus {
public:
    QuietFocus();
    ~QuietFocus();
    QuietFocus(const QuietFocus&) = delete;
    QuietFocus& operator=(const QuietFocus&) = delete;
};

// Raises a widget (top-level windows only where the platform stacks windows).
void raiseWidget(QWidget* w);

// Installs the modal input filter and the focus tracking once per application.
void ensureAppHooks();

// A key event already raised by a control (and forwarded to the panel callbacks) must not be
// raised again when Qt passes it on to the panel's client area.
void markKeyRaised(const QKeyEvent* e);
bool keyRaised(const QKeyEvent* e);

// Our key code (types.h, namespace key) of a Qt key event; 0 for bare modifier keys.
int keyCode(const QKeyEvent* e);

// Commits recorded for waitUserEvent.
struct CommitRecord {
    int panel = 0;
    int control = 0;
};
void beginCommitCapture();
void endCommitCapture();
std::optional<CommitRecord> takeCommit();
bool commitPending();
// Called after each recorded commit (wakes waitUserEvent).
void setCommitWaker(std::function<void()> fn);

} // namespace vk::ui::detail
