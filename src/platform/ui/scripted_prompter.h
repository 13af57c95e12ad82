#pragma once
// A Prompter for tests: it records every pop-up (what kind, title, text, buttons, request) and
// answers from a script given in advance, in order.
//
//   ScriptedPrompter sp;
//   sp.no().file("/tmp/a.trc").cancel();
//   ScopedPrompter use(sp);
//   ... run the code ...
//   EXPECT_EQ(sp.asked()[0].title, "Quit");
//
// Each pop-up takes the next answer when it fits its kind (a button for a question or generic
// message, a text for a text prompt, a path for a file or folder chooser, ...). A message needs no
// answer. When the script is empty the pop-up gets its default: the Enter button, or cancel. An
// answer that does not fit is left in place and reported by problems().
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/prompter.h"

namespace vk::ui {

struct Prompt {
    enum class Kind { Message, Question, Generic, Text, FileOpen, FileSave, Folder, Menu, Colour, Printer };
    Kind kind = Kind::Message;
    std::string title;
    std::string text;
    std::vector<std::string> buttons; // question: yes, no; generic: its buttons; menu: item labels
    int enterButton = 0;              // question and generic: the button Enter gives (from 1)
    int escapeButton = 0;             // ... and Escape
    FileRequest file;                 // file choosers (folder: the start folder in file.folder)
    MenuRequest menu;
    std::string initial; // text prompt
    int maxLength = 0;
    int answeredButton = 0; // question and generic: the button given (from 1)
};
const char* kindName(Prompt::Kind k);

class ScriptedPrompter : public Prompter {
public:
    // Script (each returns *this, to chain).
    ScriptedPrompter& button(int n); // question (1 yes, 2 no) or generic message
    ScriptedPrompter& yes() { return button(1); }
    ScriptedPrompter& no() { return button(2); }
    ScriptedPrompter& enter();  // the Enter key of a question or generic message
    ScriptedPrompter& escape(); // the Escape key
    ScriptedPrompter& text(const std::string& typed);
    ScriptedPrompter& file(const std::filesystem::path& chosen);
    ScriptedPrompter& folder(const std::filesystem::path& chosen) { return file(chosen); }
    ScriptedPrompter& menuItem(int id);
    ScriptedPrompter& colour(int rgb);
    ScriptedPrompter& printTo(const std::filesystem::path& pdf); // the print dialog prints to a PDF file
    ScriptedPrompter& cancel(); // cancels the next chooser, prompt or menu (Escape for a message box)

    const std::vector<Prompt>& asked() const { return asked_; }
    std::size_t pendingAnswers() const { return script_.size(); }
    const std::vector<std::string>& problems() const { return problems_; }
    void clear();
    // Called after each pop-up is recorded and answered (e.g. to log it).
    std::function<void(const Prompt&)> onPrompt;

    void message(const std::string& title, const std::string& text) override;
    bool question(const std::string& title, const std::string& text, const std::string& yes,
                  const std::string& no, bool enterYes, bool escapeYes) override;
    int generic(const GenericPrompt& prompt) override;
    std::optional<std::string> promptText(const std::string& title, const std::string& text,
                                          const std::string& initial, int maxLength) override;
    std::optional<std::filesystem::path> selectFile(const FileRequest& request) override;
    std::optional<std::filesystem::path> selectFolder(const std::string& title,
                                                      const std::filesystem::path& start) override;
    int popupMenu(const MenuRequest& request) override;
    std::optional<int> chooseColour(const std::string& title, int rgb) override;
    bool choosePrinter(QPrinter& printer, const std::string& title) override;

private:
    struct Answer {
        enum class Type { Button, Enter, Escape, Text, Path, Menu, Colour, Printer, Cancel } type;
        int n = 0;
        std::string text;
        std::filesystem::path path;
    };
    // The next answer if it is of one of these types (consumed), else nothing.
    std::optional<Answer> take(const Prompt& p, std::initializer_list<Answer::Type> fits);
    int chooseButton(Prompt& p);
    void done(const Prompt& p);

    std::vector<Answer> script_;
    std::vector<Prompt> asked_;
    std::vector<std::string> problems_;
};

} // namespace vk::ui
