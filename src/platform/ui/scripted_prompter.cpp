#include "platform/ui/scripted_prompter.h"

#include <QPrinter>
#include <algorithm>

namespace vk::ui {

const char* kindName(Prompt::Kind k) {
    switch (k) {
    case Prompt::Kind::Message:
        return "message";
    case Prompt::Kind::Question:
        return "question";
    case Prompt::Kind::Generic:
        return "generic";
    case Prompt::Kind::Text:
        return "text";
    case Prompt::Kind::FileOpen:
        return "file-open";
    case Prompt::Kind::FileSave:
        return "file-save";
    case Prompt::Kind::Folder:
        return "folder";
    case Prompt::Kind::Menu:
        return "menu";
    case Prompt::Kind::Colour:
        return "colour";
    case Prompt::Kind::Printer:
        return "printer";
    }
    return "?";
}

ScriptedPrompter& ScriptedPrompter::button(int n) {
    script_.push_back({Answer::Type::Button, n, {}, {}});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::enter() {
    script_.push_back({Answer::Type::Enter, 0, {}, {}});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::escape() {
    script_.push_back({Answer::Type::Escape, 0, {}, {}});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::text(const std::string& typed) {
    script_.push_back({Answer::Type::Text, 0, typed, {}});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::file(const std::filesystem::path& chosen) {
    script_.push_back({Answer::Type::Path, 0, {}, chosen});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::menuItem(int id) {
    script_.push_back({Answer::Type::Menu, id, {}, {}});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::colour(int rgb) {
    script_.push_back({Answer::Type::Colour, rgb, {}, {}});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::printTo(const std::filesystem::path& pdf) {
    script_.push_back({Answer::Type::Printer, 0, {}, pdf});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::cancel() {
    script_.push_back({Answer::Type::Cancel, 0, {}, {}});
    return *this;
}

void ScriptedPrompter::clear() {
    script_.clear();
    asked_.clear();
    problems_.clear();
}

std::optional<ScriptedPrompter::Answer> ScriptedPrompter::take(const Prompt& p,
                                                               std::initializer_list<Answer::Type> fits) {
    if (script_.empty()) return std::nullopt;
    Answer a = script_.front();
    if (std::find(fits.begin(), fits.end(), a.type) == fits.end()) {
        problems_.push_back(std::string("the next answer does not fit the ") + kindName(p.kind) + " \"" +
                            p.title + "\"");
        return std::nullopt;
    }
    script_.erase(script_.begin());
    return a;
}

void ScriptedPrompter::done(const Prompt& p) {
    asked_.push_back(p);
    if (onPrompt) onPrompt(p);
}

int ScriptedPrompter::chooseButton(Prompt& p) {
    using T = Answer::Type;
    int n = p.enterButton;
    if (auto a = take(p, {T::Button, T::Enter, T::Escape, T::Cancel})) {
        if (a->type == T::Button)
            n = a->n;
        else if (a->type == T::Escape || a->type == T::Cancel)
            n = p.escapeButton;
    }
    if (n < 1 || n > static_cast<int>(p.buttons.size())) {
        problems_.push_back("button " + std::to_string(n) + " does not exist in \"" + p.title + "\"");
        n = p.enterButton;
    }
    p.answeredButton = n;
    return n;
}

void ScriptedPrompter::message(const std::string& title, const std::string& text) {
    Prompt p;
    p.kind = Prompt::Kind::Message;
    p.title = title;
    p.text = text;
    p.buttons = {"OK"};
    p.enterButton = p.escapeButton = p.answeredButton = 1;
    done(p);
}

bool ScriptedPrompter::question(const std::string& title, const std::string& text, const std::string& yes,
                                const std::string& no, bool enterYes, bool escapeYes) {
    Prompt p;
    p.kind = Prompt::Kind::Question;
    p.title = title;
    p.text = text;
    p.buttons = {yes, no};
    p.enterButton = enterYes ? 1 : 2;
    p.escapeButton = escapeYes ? 1 : 2;
    int n = chooseButton(p);
    done(p);
    return n == 1;
}

int ScriptedPrompter::generic(const GenericPrompt& g) {
    Prompt p;
    p.kind = Prompt::Kind::Generic;
    p.title = g.title;
    p.text = g.text;
    p.buttons = g.buttons;
    p.enterButton = g.enterButton;
    p.escapeButton = g.escapeButton;
    int n = chooseButton(p);
    done(p);
    return n;
}

std::optional<std::string> ScriptedPrompter::promptText(const std::string& title, const std::string& text,
                                                        const std::string& initial, int maxLength) {
    Prompt p;
    p.kind = Prompt::Kind::Text;
    p.title = title;
    p.text = text;
    p.initial = initial;
    p.maxLength = maxLength;
    std::optional<std::string> r;
    if (auto a = take(p, {Answer::Type::Text, Answer::Type::Cancel}); a && a->type == Answer::Type::Text) {
        r = a->text;
        if (maxLength > 0 && r->size() > static_cast<std::size_t>(maxLength)) r->resize(maxLength);
    }
    done(p);
    return r;
}

std::optional<std::filesystem::path> ScriptedPrompter::selectFile(const FileRequest& request) {
    Prompt p;
    p.kind = request.mode == FileRequest::Mode::Save ? Prompt::Kind::FileSave : Prompt::Kind::FileOpen;
    p.title = request.title;
    p.file = request;
    std::optional<std::filesystem::path> r;
    if (auto a = take(p, {Answer::Type::Path, Answer::Type::Cancel}); a && a->type == Answer::Type::Path)
        r = a->path;
    done(p);
    return r;
}

std::optional<std::filesystem::path> ScriptedPrompter::selectFolder(const std::string& title,
                                                                    const std::filesystem::path& start) {
    Prompt p;
    p.kind = Prompt::Kind::Folder;
    p.title = title;
    p.file.folder = start;
    std::optional<std::filesystem::path> r;
    if (auto a = take(p, {Answer::Type::Path, Answer::Type::Cancel}); a && a->type == Answer::Type::Path)
        r = a->path;
    done(p);
    return r;
}

int ScriptedPrompter::popupMenu(const MenuRequest& request) {
    Prompt p;
    p.kind = Prompt::Kind::Menu;
    p.title = request.title;
    p.menu = request;
    for (const auto& it : request.items)
        if (!it.separator) p.buttons.push_back(it.label);
    int r = 0;
    if (auto a = take(p, {Answer::Type::Menu, Answer::Type::Cancel}); a && a->type == Answer::Type::Menu)
        r = a->n;
    done(p);
    return r;
}

std::optional<int> ScriptedPrompter::chooseColour(const std::string& title, int rgb) {
    Prompt p;
    p.kind = Prompt::Kind::Colour;
    p.title = title;
    p.initial = std::to_string(rgb);
    std::optional<int> r;
    if (auto a = take(p, {Answer::Type::Colour, Answer::Type::Cancel}); a && a->type == Answer::Type::Colour)
        r = a->n;
    done(p);
    return r;
}

bool ScriptedPrompter::choosePrinter(QPrinter& printer, const std::string& title) {
    Prompt p;
    p.kind = Prompt::Kind::Printer;
    p.title = title;
    bool ok = false;
    if (auto a = take(p, {Answer::Type::Printer, Answer::Type::Cancel});
        a && a->type == Answer::Type::Printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(a->path.string()));
        ok = true;
    }
    done(p);
    return ok;
}

} // namespace vk::ui
