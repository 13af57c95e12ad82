#pragma once
// The tray icon with its menu. Where the platform has no system tray (the offscreen platform of the
// tests, some desktops) the icon is simply not shown: every call still succeeds.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/types.h"

namespace vk::ui {

// (event, item id): Event::TrayMenu when a menu item was chosen.
using TrayCallback = std::function<void(Event event, int item)>;

class TrayIcon {
public:
    TrayIcon(const std::filesystem::path& icon, const std::string& tooltip, TrayCallback callback);
    ~TrayIcon(); // removes the icon
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds an item to the tray menu; returns its id (1, 2, ...).
    int addMenuItem(const std::string& label);
    std::string menuItemLabel(int item) const;
    int itemCount() const;
    // Whether the icon is really shown (false without a system tray).
    bool shown() const;
    // Chooses a menu item as the user would.
    void trigger(int item);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vk::ui
