#pragma once
// The numbered error pop-up. A caller passes a message number (0 to 36) or, after a driver call,
// the driver's negative status, which is mapped to a message; an unknown negative status means the
// connection is lost: the session is closed and the time-out message is shown.
#include <cstdint>
#include <functional>
#include <string>

namespace vk::shell {

struct ErrorChoice {
    int message = 0;
    bool closeSession = false;
    bool operator==(const ErrorChoice&) const = default;
};

// Which message a number or status gives, and whether the session must be closed first.
ErrorChoice errorForCode(int n);

// "%s n° %i" of the word for Error and -(message + 100), e.g. "Error n° -107".
std::string errorTitle(int message, int langue);
// "%s\n" of the message row (just "\n" for a number outside the table).
std::string errorText(int message, int langue);

// What showing an error needs from the rest of the program.
struct ErrorPopupHooks {
    std::function<void()> closeSession;  // closes the instrument session
    std::function<void()> restoreCursor; // back to the normal cursor
    // One-button message pop-up; returns when the user closes it.
    std::function<int(const std::string& title, const std::string& text)> showMessage;
};

// Shows the error with the given hooks, in the current language; returns the pop-up's result.
int PopupErreur(int n, const ErrorPopupHooks& hooks);

// The hooks the one-argument form uses: the program installs its own at start, tests theirs.
// Until then a message goes to standard error.
struct ErrorPopupState {
    ErrorPopupHooks hooks;
};
ErrorPopupState& errorPopupState();
void resetErrorPopupState();

int PopupErreur(int n);

} // namespace vk::shell
