#pragma once
// Common set-up of the Options tests: the instrument fixture (fresh globals, fake clock, fake
// resource manager, recording instrument hooks) plus fresh Options and language state, the
// Options resource file of the source tree, a scripted prompter, recording Options hooks and a
// recording error pop-up.
#include "instrument/instrument_fixture.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/ui/ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/options/gestion_options.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/state/program_state.h"
#include "shell/text/language_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vk::testing {

class OptionsTest : public InstrumentTest {
protected:
    OptionsTest() : usePrompter_(prompter_), optionsHooks_(recordingOptionsHooks()) {
        shell::resetProgramState();
        shell::options::optionsState().resourceFile =
            std::string(VKDORAN_SOURCE_DIR) + "/resources/vkdoran.uir";
        shell::errorPopupState().hooks.showMessage = [this](const std::string& title, const std::string&) {
            calls_.push_back("Popup " + title);
            return 0;
        };
        shell::options::registerOptionsCallbacks();
    }
    ~OptionsTest() override {
        ui::discardAllPanels();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::resetProgramState();
    }

    shell::options::OptionsHooks recordingOptionsHooks() {
        shell::options::OptionsHooks h;
        h.changementLangue = [this] {
            calls_.push_back(std::string("ChangementLangue") + (ui::waitCursorShown() ? " (wait)" : ""));
        };
        h.loadControlPanel = [this] {
            calls_.push_back("loadControlPanel");
            return loadResult_;
        };
        h.showControlPanel = [this](bool modal) { calls_.push_back(modal ? "show modal" : "show"); };
        h.openControl6333Panel = [this] { calls_.push_back("openControl6333Panel"); };
        h.pressLiveViewButton = [this] { calls_.push_back("pressLiveViewButton"); };
        h.excelOptions = [this] { calls_.push_back("excelOptions"); };
        h.localAddresses = [] { return std::vector<std::string>{"192.168.0.5"}; };
        return h;
    }

    // Replaces one instrument hook, keeping the recording ones for the others.
    void setInstrumentHooks(instrument::InstrumentHooks h) {
        hooks_.reset();
        hooks_ = std::make_unique<instrument::ScopedInstrumentHooks>(std::move(h));
    }

    int dialog() const { return shell::options::optionsState().communicationPanel; }

    ui::ScriptedPrompter prompter_;
    ui::ScopedPrompter usePrompter_;
    shell::options::ScopedOptionsHooks optionsHooks_;
    int loadResult_ = 0;
};

} // namespace vk::testing
