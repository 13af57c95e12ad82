#include "loader/instructions_launcher.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <mutex>

#include "platform/paths/paths.h"

namespace vk::loader {

namespace {

bool desktopOpen(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i)
        arguments << QString::fromStdString(argv[i]);
    return QProcess::startDetached(QString::fromStdString(argv.front()), arguments);
}

std::mutex mutex;
Launcher& current() {
    static Launcher installed = desktopOpen;
    return installed;
}

} // namespace

Launcher launcher() {
    std::lock_guard lock(mutex);
    return current();
}

ScopedLauncher::ScopedLauncher(Launcher replacement) {
    std::lock_guard lock(mutex);
    previous_ = std::exchange(current(), std::move(replacement));
}

ScopedLauncher::~ScopedLauncher() {
    std::lock_guard lock(mutex);
    current() = std::move(previous_);
}

std::filesystem::path instructionsPath() {
    return vk::paths::programFolder() / "Instructions.pdf";
}

bool openInstructions() {
    // The path goes as one argument: no shell ever sees it.
    return launcher()({"xdg-open", instructionsPath().string()});
}

} // namespace vk::loader
