#pragma once
// Common set-up of the older families' dialog tests: fresh instrument and shell state, the
// resource file of the source tree, and the numbered messages shown recorded.
#include "control/older/import_older_dialog.h"
#include "control/older/older_dialogs.h"
#include "instrument/instrument_fixture.h"
#include "platform/ui/panels.h"
#include "shell/errors/popup_erreur.h"
#include "shell/state/shell_state.h"
#include "shell/text/local_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <string>
#include <vector>

namespace vk::testing {

class OlderDialogTest : public InstrumentTest {
protected:
    OlderDialogTest() {
        shell::resetShellState();
        shell::shellState().directory = std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources";
        control::installOlderDialogs();
        shell::ErrorPopupHooks h;
        h.showMessage = [this](const std::string& title, const std::string&) {
            messages_.push_back(title);
            return 0;
        };
        h.closeSession = [this] {
            if (!keepSession_) instrument::instrumentGlobals().session.reset();
        };
        savedPopup_ = shell::errorPopupState().hooks;
        shell::errorPopupState().hooks = h;
    }
    ~OlderDialogTest() override {
        shell::errorPopupState().hooks = savedPopup_;
        control::older::importTargets() = {};
        ui::discardAllPanels();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::resetShellState();
    }

    // Whether message number or driver status n was shown.
    bool shown(int n) const {
        const auto title = shell::errorTitle(shell::errorForCode(n).message, shell::currentLanguage());
        return std::find(messages_.begin(), messages_.end(), title) != messages_.end();
    }

    std::vector<std::string> messages_;
    shell::ErrorPopupHooks savedPopup_;
    // The error pop-up leaves the session open even for a status it would close it on.
    bool keepSession_ = false;
};

} // namespace vk::testing
