#include "platform/ui/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <string>

namespace vk::ui {

namespace {

constexpr std::string_view kEnglish = "en";

// The translator belongs to the application object, so that it goes with it (never after it).
struct Installed {
    QPointer<QTranslator> translator;
    std::string code{kEnglish};
};

Installed& installed() {
    static Installed i;
    return i;
}

} // namespace

bool setToolkitLanguage(std::string_view code) {
    Installed& now = installed();
    if (!now.translator) now.code = std::string(kEnglish); // none, or gone with its application
    if (code == now.code) return true;
    if (now.translator) {
        QCoreApplication::removeTranslator(now.translator);
        delete now.translator.data();
    }
    now.code = std::string(kEnglish);
    QCoreApplication* app = QCoreApplication::instance();
    if (code == kEnglish || code.empty() || !app) return code == kEnglish || code.empty();
    auto* translator = new QTranslator(app); // owned by the application
    const QString name = QStringLiteral("qtbase_") + QString::fromUtf8(code.data(), qsizetype(code.size()));
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    now.translator = translator;
    now.code = std::string(code);
    return true;
}

std::string_view toolkitLanguage() {
    return installed().translator ? std::string_view(installed().code) : kEnglish;
}

} // namespace vk::ui
