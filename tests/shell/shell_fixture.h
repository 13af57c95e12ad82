#pragma once
// The whole shell started headless: the built program's resource file, a private per-user folder
// with a configuration file (first start done), a fake clock, a scripted prompter, recorded
// Options commands and a fake process launcher.
#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "config_temp_dir.h"
#include "files/files_state.h"
#include "instrument/instrument_globals.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/ui/ui.h"
#include "shell/config/config_data.h"
#include "shell/config/config_format.h"
#include "shell/display/display_state.h"
#include "shell/errors/popup_erreur.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/startup.h"
#include "shell/state/program_state.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/language_state.h"

namespace vk::shell::test {

namespace fs = std::filesystem;

// A valid vkdoran.ini whose first start is done: the defaults, with `edit` applied.
template <class Edit> std::string configText(Edit edit) {
    config::ConfigData d = config::defaultConfig("/tmp");
    d.premInstall = 1;
    d.main = {30, 10, 720, 1000, 0};
    // Runs after the assignments above, so a caller can also override the first-start flag or the
    // window geometry.
    edit(d);
    return config::configText(d);
}
inline std::string configText() {
    return configText([](config::ConfigData&) {});
}

struct LaunchRecord {
    std::string program;
    std::vector<std::string> args;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        ::setenv("VKDORAN_HOME", home.path().c_str(), 1);
        paths::setProgramFolder(VKDORAN_BINARY_DIR);
        // The callbacks capture this, so they must not outlive the fixture; TearDown drops them
        // through services.reset().
        ShellServices s;
        s.chooseLanguage = [this] {
            ++languageQuestions;
            return chosenLanguage;
        };
        s.options = [this](int item, int) { options.push_back(item); };
        s.screenArea = [this] { return screen; };
        s.launcher.start = [this](const std::string& program,
                                  const std::vector<std::string>& args) -> std::optional<std::int64_t> {
            // Recorded before the outcome is chosen, so a refused launch still shows up in
            // launches. The running callback ignores the process id returned here.
            launches.push_back({program, args});
            if (!launchSucceeds) return std::nullopt;
            return 4242;
        };
        s.launcher.running = [this](std::int64_t) { return viewerRunning; };
        s.openUrl = [this](const std::string& url) {
            pages.push_back(url);
            return true;
        };
        s.openDocument = [this](const fs::path& document) {
            documents.push_back(document);
            return true;
        };
        services = std::make_unique<ScopedShellServices>(std::move(s));
        usePrompts = std::make_unique<ui::ScopedPrompter>(prompts);
        useClock = std::make_unique<clock::ScopedClock>(fakeClock);
    }

    void TearDown() override {
        shutDownShell();
        services.reset();
        usePrompts.reset();
        useClock.reset();
        paths::removeWorkFolder();
        resetAll();
        ::unsetenv("VKDORAN_HOME");
    }

    static void resetAll() { resetProgramState(); }

    fs::path iniPath() const { return home.path() / "vkdoran.ini"; }
    void writeConfig(const std::string& text) { vk::test::spit(iniPath(), text); }

    // Starts the shell with a valid configuration; the connect question is answered No.
    void start() {
        writeConfig(configText());
        // Queued ahead, because the question comes up inside startUp().
        prompts.no();
        startWithScript();
    }
    // ASSERT_EQ needs a void function; on failure it returns from this helper only, with the test
    // marked as failed.
    void startWithScript() { ASSERT_EQ(startUp(), 0); }

    int mainPanel() const { return panelHandle(panel_number::MainPanel); }
    ShellState& state() const { return shellState(); }
    int windowPanel(int i) const { return shellState().Info[static_cast<std::size_t>(i)].panel; }
    int displayTab() const { return shellState().PanelTab[tab_page::Display]; }

    vk::test::ConfigTempDir home;
    clock::FakeClock fakeClock;
    ui::ScriptedPrompter prompts;
    std::unique_ptr<ScopedShellServices> services;
    // Declared after the prompter and the clock it and useClock are built from: members are
    // destroyed in reverse order, so the overrides go first.
    std::unique_ptr<ui::ScopedPrompter> usePrompts;
    std::unique_ptr<clock::ScopedClock> useClock;
    std::vector<int> options;
    std::vector<LaunchRecord> launches;
    std::vector<std::string> pages;  // web pages opened
    std::vector<fs::path> documents; // documents opened in the desktop's viewer
    bool launchSucceeds = true;
    bool viewerRunning = false;
    int chosenLanguage = 1;
    int languageQuestions = 0;
    layout::WindowRect screen{0, 0, 1080, 1920}; // the desktop's available area
};

// deleteLater() only posts an event; the null receiver makes Qt deliver the pending deletions of
// all objects at once.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vk::shell::test
