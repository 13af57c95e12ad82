#include "platform/ui/prompter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

#include "platform/ui/qt_prompter.h"
#include "platform/ui/scripted_prompter.h"

namespace vk::ui {

Prompter*& installedPrompter() {
    static Prompter* p = nullptr;
    return p;
}

Prompter& prompter() {
    static QtPrompter qt;
    return installedPrompter() ? *installedPrompter() : qt;
}

bool installPromptLogFromEnvironment() {
    const char* log = std::getenv("VKDORAN_PROMPT_LOG");
    if (!log || !*log) return false;
    static ScriptedPrompter answering;
    static QString path;
    path = QString::fromLocal8Bit(log);
    answering.onPrompt = [](const Prompt& p) {
        QJsonObject o;
        o["kind"] = kindName(p.kind);
        o["title"] = QString::fromStdString(p.title);
        o["text"] = QString::fromStdString(p.text);
        QJsonArray buttons;
        for (const std::string& b : p.buttons)
            buttons.append(QString::fromStdString(b));
        o["buttons"] = buttons;
        QFile f(path);
        if (f.open(QIODevice::Append)) f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    };
    installedPrompter() = &answering;
    return true;
}

} // namespace vk::ui
