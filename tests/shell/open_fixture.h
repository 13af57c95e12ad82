#pragma once
// A running main window for the opener tests: the program's start-up on the resource files of
// the source tree, in a private user folder, with a fake clock, a scripted prompter that declines
// the connection, the error pop-ups recorded by number and the choice panels answered by a script.
#include "files/files_state.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/ui/ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/startup.h"
#include "shell/opener/choice_dialogs.h"
#include "shell/opener/opener_services.h"
#include "shell/state/program_state.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/language_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vk::files::test {

namespace fs = std::filesystem;

class OpenerTest : public ::testing::Test {
protected:
    OpenerTest() : useClock_(clock_), usePrompter_(prompter_), services_(shellServicesForTest()) {
        std::string pattern = (fs::temp_directory_path() / "vkopen-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        const char* home = std::getenv("VKDORAN_HOME");
        if (home) oldHome_ = home;
        ::setenv("VKDORAN_HOME", (dir_ / "home").c_str(), 1);
        paths::setProgramFolder(fs::path(VKDORAN_SOURCE_DIR) / "resources");
        shell::resetProgramState();
        prompter_.no(); // the connect question of the start-up
        started_ = shell::startUp() == 0;
        // Error pop-ups by number, from here on.
        shell::errorPopupState().hooks.showMessage = [this](const std::string& title, const std::string&) {
            errors_.push_back(title);
            return 1;
        };
    }
    ~OpenerTest() override {
        shell::shutDownShell();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::resetProgramState();
        paths::removeWorkFolder();
        if (oldHome_)
            ::setenv("VKDORAN_HOME", oldHome_->c_str(), 1);
        else
            ::unsetenv("VKDORAN_HOME");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static shell::ShellServices shellServicesForTest() {
        shell::ShellServices s;
        s.chooseLanguage = [] { return -1; };
        s.screenArea = [] { return shell::layout::WindowRect{0, 0, 1080, 1920}; };
        return s;
    }

    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    fs::path write(const std::string& name, const std::string& text) {
        return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // The error numbers shown so far (from the titles "... -1nn").
    std::vector<int> errorNumbers() const {
        std::vector<int> n;
        for (const auto& title : errors_) {
            const auto dash = title.rfind('-');
            n.push_back(dash == std::string::npos ? -1 : std::atoi(title.c_str() + dash + 1) - 100);
        }
        return n;
    }

    // The next choice panel put up is answered: the item at `index` is selected and `okControl`
    // committed. What the panel showed is kept in `shown`.
    struct ChoiceSeen {
        int panelNumber = 0;
        std::vector<std::string> labels;
        std::vector<int> values;
        bool waitCursor = true;
    };
    void answerNextChoice(int list, int index, int okControl) {
        QTimer::singleShot(0, [this, list, index, okControl] {
            const int panel = ui::topPopupPanel();
            ChoiceSeen seen;
            seen.panelNumber = ui::panelNumber(panel);
            for (int k = 0; k < ui::itemCount(panel, list); ++k) {
                seen.labels.push_back(ui::itemLabel(panel, list, k));
                seen.values.push_back(std::get<int>(*ui::itemValue(panel, list, k)));
            }
            seen.waitCursor = ui::waitCursorShown();
            shown.push_back(seen);
            ui::setCurrentIndex(panel, list, index);
            ui::raiseControlEvent(panel, okControl, ui::Event::Commit, 0, 0);
        });
    }

    shell::ShellState& sh() { return shell::shellState(); }
    FilesState& st() { return filesState(); }
    int panelOf(int w) { return sh().Info[static_cast<std::size_t>(w)].panel; }

    clock::FakeClock clock_;
    clock::ScopedClock useClock_;
    ui::ScriptedPrompter prompter_;
    ui::ScopedPrompter usePrompter_;
    shell::ScopedShellServices services_;
    fs::path dir_;
    std::optional<std::string> oldHome_;
    bool started_ = false;
    std::vector<std::string> errors_;
    std::vector<ChoiceSeen> shown;
};

} // namespace vk::files::test
