#pragma once
// Every pop-up of the program goes through one replaceable Prompter: messages, questions, the
// generic message with up to three buttons, text prompts, file and folder choosers, pop-up menus,
// the colour chooser and the print dialog. The program uses the Qt prompter; tests install a
// ScriptedPrompter (scripted_prompter.h) that records what was asked and answers from a script.
#include "platform/scoped_override.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

namespace vk::ui {

// A message with one to three buttons. Buttons are numbered from 1. The Enter key answers
// enterButton; the Escape key (and closing the window) answers escapeButton.
struct GenericPrompt {
    std::string title;
    std::string text;
    std::vector<std::string> buttons; // 1 to 3 labels
    int enterButton = 1;
    int escapeButton = 1;
};

// A file chooser. Filters are "Words (*.a;*.b)" entries; the pattern is the initial file-name
// pattern or default name (e.g. "*.trc" or "name.png").
struct FileRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    std::string title;
    std::filesystem::path folder;
    std::string pattern;
    std::vector<std::string> filters;
    bool restrictExtension = false; // save: the extension of the pattern is added and kept
    bool confirmOverwrite = true;   // save: ask before choosing an existing file
};

// A pop-up menu; the answer is the chosen item id or 0.
struct MenuRequest {
    struct Item {
        int id = 0;
        std::string label;
        bool dimmed = false;
        bool checked = false;
        bool separator = false;
    };
    std::string title;
    std::vector<Item> items;
    int globalX = 0, globalY = 0; // where the menu opens (screen pixels)
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // One "OK" button.
    virtual void message(const std::string& title, const std::string& text) = 0;
    // Two buttons; true for the first (yes). enterYes/escapeYes: which answer Enter and Escape give.
    virtual bool question(const std::string& title, const std::string& text, const std::string& yes,
                          const std::string& no, bool enterYes, bool escapeYes) = 0;
    // The chosen button number (1 to buttons.size()).
    virtual int generic(const GenericPrompt& prompt) = 0;
    // The text typed, or nothing when cancelled. maxLength 0: no limit.
    virtual std::optional<std::string> promptText(const std::string& title, const std::string& text,
                                                  const std::string& initial, int maxLength) = 0;
    // The chosen file (absolute), or nothing when cancelled.
    virtual std::optional<std::filesystem::path> selectFile(const FileRequest& request) = 0;
    virtual std::optional<std::filesystem::path> selectFolder(const std::string& title,
                                                              const std::filesystem::path& start) = 0;
    virtual int popupMenu(const MenuRequest& request) = 0;
    virtual std::optional<int> chooseColour(const std::string& title, int rgb) = 0;
    // Lets the user set up the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer, const std::string& title) = 0;
};

// The prompter in use (the Qt one unless another was installed).
Prompter& prompter();

// The installed prompter; null for the Qt one.
Prompter*& installedPrompter();

// Installs a prompter for the life of this object, then puts the previous one back.
struct ScopedPrompter : ScopedOverride<Prompter*> {
    explicit ScopedPrompter(Prompter& p) : ScopedOverride(installedPrompter(), &p) {}
};

// When the environment names a prompt log (VKDORAN_PROMPT_LOG=file), installs for the whole run a
// prompter that answers every pop-up with its default (Enter button, cancel) and appends one JSON
// line per pop-up to that file: unattended runs and end-to-end tests. Returns whether it did.
bool installPromptLogFromEnvironment();

} // namespace vk::ui
