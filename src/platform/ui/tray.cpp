#include "platform/ui/tray.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <vector>

#include "platform/ui/control_impl.h"

namespace vk::ui {

struct TrayIcon::Impl {
    TrayCallback callback;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QSystemTrayIcon> icon; // null without a system tray
    std::vector<std::string> labels;
};

TrayIcon::TrayIcon(const std::filesystem::path& icon, const std::string& tooltip, TrayCallback callback)
    : impl_(std::make_unique<Impl>()) {
    impl_->callback = std::move(callback);
    impl_->menu = std::make_unique<QMenu>();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        impl_->icon = std::make_unique<QSystemTrayIcon>(QIcon(QString::fromStdString(icon.string())));
        impl_->icon->setToolTip(QString::fromStdString(tooltip));
        impl_->icon->setContextMenu(impl_->menu.get());
        impl_->icon->show();
    }
}

TrayIcon::~TrayIcon() {
    if (impl_->icon) impl_->icon->hide();
}

int TrayIcon::addMenuItem(const std::string& label) {
    impl_->labels.push_back(label);
    int id = static_cast<int>(impl_->labels.size());
    QAction* a = impl_->menu->addAction(detail::mnemonicText(label));
    QObject::connect(a, &QAction::triggered, a, [this, id] { trigger(id); });
    return id;
}

std::string TrayIcon::menuItemLabel(int item) const {
    if (item < 1 || item > itemCount()) return {};
    return impl_->labels[item - 1];
}

int TrayIcon::itemCount() const {
    return static_cast<int>(impl_->labels.size());
}

bool TrayIcon::shown() const {
    return impl_->icon && impl_->icon->isVisible();
}

void TrayIcon::trigger(int item) {
    if (item < 1 || item > itemCount() || !impl_->callback) return;
    impl_->callback(Event::TrayMenu, item);
}

} // namespace vk::ui
