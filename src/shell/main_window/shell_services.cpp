#include "shell/main_window/shell_services.h"

#include "platform/paths/paths.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/panels.h"
#include "shell/options/gestion_options.h"
#include "shell/shell_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <csignal>
#include <sys/types.h>

namespace vk::shell {

namespace {

// LanguagePanel: buttons 2 to 6 choose French to Italian.
int askLanguageWithPanel() {
    const int panel =
        ui::loadPanel(0, shellState().directory / kResourceFileName, panel_number::LanguagePanel);
    if (panel <= 0) return -1;
    constexpr int kFirstButton = 2;
    constexpr int kLastButton = 6;
    int choice = -1;
    {
        ui::NormalCursor normal;
        ui::installPopup(panel);
        while (auto e = ui::waitUserEvent(true)) {
            if (e->panel == panel && e->control >= kFirstButton && e->control <= kLastButton) {
                choice = e->control - kFirstButton;
                break;
            }
        }
        ui::removePopup(panel);
    }
    ui::discardPanel(panel);
    return choice;
}

std::optional<std::int64_t> startDetached(const std::string& program, const std::vector<std::string>& args) {
    QStringList list;
    for (const auto& a : args)
        list << QString::fromStdString(a);
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(program), list,
                                 QString::fromStdString(paths::userFolder().string()), &pid))
        return std::nullopt;
    return static_cast<std::int64_t>(pid);
}

bool processRuns(std::int64_t pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

ShellServices defaultShellServices() {
    ShellServices s;
    s.chooseLanguage = askLanguageWithPanel;
    s.launcher.start = startDetached;
    s.launcher.running = processRuns;
    s.openUrl = [](const std::string& url) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    };
    s.openDocument = [](const std::filesystem::path& document) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(document.string())));
    };
    s.options = [](int item, int panel) { options::GestionOptions(0, item, panel); };
    s.screenArea = [] {
        const ui::Rect r = ui::availableScreenArea();
        return layout::WindowRect{r.top, r.left, r.height, r.width};
    };
    return s;
}

void runOptionsCommand(int item, int panel) {
    if (const auto& options = shellServices().options) options(item, panel);
}

ShellServices& shellServices() {
    static ShellServices services = defaultShellServices();
    return services;
}

ShellServices withDefaultShellServices(ShellServices services) {
    const ShellServices d = defaultShellServices();
    if (!services.chooseLanguage) services.chooseLanguage = d.chooseLanguage;
    if (!services.launcher.start) services.launcher.start = d.launcher.start;
    if (!services.launcher.running) services.launcher.running = d.launcher.running;
    if (!services.options) services.options = d.options;
    if (!services.openUrl) services.openUrl = d.openUrl;
    if (!services.openDocument) services.openDocument = d.openDocument;
    if (!services.screenArea) services.screenArea = d.screenArea;
    return services;
}

} // namespace vk::shell
