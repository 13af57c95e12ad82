#include "shell/errors/popup_erreur.h"

#include "instrument/driver_status_table.h"
#include "platform/message_numbers.h"
#include "shell/errors/error_messages.h"
#include "shell/text/local_text.h"

#include <array>
#include <cstdio>
#include <fmt/format.h>
#include <utility>

namespace vk::shell {

namespace {

ErrorPopupHooks defaultHooks() {
    ErrorPopupHooks h;
    h.showMessage = [](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "%s: %s", title.c_str(), text.c_str());
        return 0;
    };
    return h;
}

ErrorPopupState popupRecord{defaultHooks()};

} // namespace

ErrorChoice errorForCode(int n) {
    if (n >= 0) return {n, false};
    if (const auto message = instrument::driver_status::ownMessage(n)) return {*message, false};
    return {msg::Timeout, true};
}

std::string errorTitle(int message, int langue) {
    return fmt::format("{} n° {}", titre_erreur.in(langue), -(static_cast<long long>(message) + 100));
}

std::string errorText(int message, int langue) {
    if (message < 0 || message >= kErrorMessageCount) return "\n";
    return fmt::format("{}\n", erreur[static_cast<std::size_t>(message)].in(langue));
}

int PopupErreur(int n, const ErrorPopupHooks& hooks) {
    const ErrorChoice choice = errorForCode(n);
    if (choice.closeSession && hooks.closeSession) hooks.closeSession();
    const int langue = currentLanguage();
    const std::string title = errorTitle(choice.message, langue);
    const std::string text = errorText(choice.message, langue);
    if (hooks.restoreCursor) hooks.restoreCursor();
    return hooks.showMessage ? hooks.showMessage(title, text) : 0;
}

ErrorPopupState& errorPopupState() {
    return popupRecord;
}

void resetErrorPopupState() {
    popupRecord = ErrorPopupState{defaultHooks()};
}

int PopupErreur(int n) {
    // A copy, so a hook may install other hooks while it runs.
    const ErrorPopupHooks hooks = popupRecord.hooks;
    return PopupErreur(n, hooks);
}

} // namespace vk::shell
