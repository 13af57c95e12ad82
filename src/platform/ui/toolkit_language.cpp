#include "platform/ui/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <string>

namespace vk::ui {

namespace {

constexpr std::string_view kEnglish = "en";

struct Installed {
    std::unique_ptr<QTranslator> translator;
    std::string code{kEnglish};
};

Installed& installed() {
    static Installed i;
    return i;
}

} // namespace

bool setToolkitLanguage(std::string_view code) {
    Installed& now = installed();
    if (code == now.code) return true;
    if (now.translator) {
        QCoreApplication::removeTranslator(now.translator.get());
        now.translator.reset();
    }
    now.code = std::string(kEnglish);
    if (code == kEnglish || code.empty()) return true;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_") + QString::fromUtf8(code.data(), qsizetype(code.size()));
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    now.translator = std::move(translator);
    now.code = std::string(code);
    return true;
}

std::string_view toolkitLanguage() {
    return installed().code;
}

} // namespace vk::ui
