#pragma once
// Internal: the table of loaded panels and their controls. The entries hold handles, callback
// bindings and pointers to the widgets; every visible state (values, labels, colours, geometry)
// lives in the widgets themselves.
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/registry.h"
#include "platform/ui/types.h"

namespace vk::ui::detail {

class ControlImpl;
class PanelFrame;
class PanelWidget;

struct CallbackSlot {
    std::string name;
    Callback fn;
    Callback resolve() const {
        if (fn) return fn;
        return name.empty() ? Callback{} : findCallback(name);
    }
};

struct ControlEntry {
    int id = 0;
    std::string kind;
    std::unique_ptr<ControlImpl> impl;
    CallbackSlot callback;
    std::vector<int> pages; // tab control: the page panels, in page order
    ~ControlEntry();
};

enum class PanelKind { TopLevel, Child, TabPage };

struct PanelEntry {
    int handle = 0;
    int number = 0; // number in the resource file
    PanelKind kind = PanelKind::TopLevel;
    int parent = 0;                // parent panel (child panels; for a tab page the panel of its tab control)
    int ownerControl = 0;          // tab page: the tab control
    std::filesystem::path folder;  // the resource file's folder (pictures)
    QPointer<PanelFrame> frame;    // outer widget (null for tab pages)
    QPointer<PanelWidget> content; // client area holding the controls
    CallbackSlot callback;
    std::map<int, std::shared_ptr<ControlEntry>> controls;
    int nextControlId = 1;
    int menuBar = 0;
    int closeControl = 0;
    std::string title;      // tab pages only (child and top-level titles live in the frame)
    QWidget* outer() const; // the widget that is shown, moved and raised
};

class Table {
public:
    static Table& get();
    std::shared_ptr<PanelEntry> panel(int handle) const;
    std::shared_ptr<ControlEntry> control(int panel, int control) const;
    int add(std::shared_ptr<PanelEntry> entry); // assigns and returns a new handle
    void remove(int handle);
    std::vector<int> handles() const;
    std::vector<int> childrenOf(int handle) const; // child panels and tab pages
    bool isInside(int handle, int ancestor) const; // handle == ancestor or a descendant of it
    int activePanel = 0;

private:
    std::map<int, std::shared_ptr<PanelEntry>> panels_;
    int next_ = 1;
};

// The panel whose client area or frame holds this widget (0 when none, and for a widget inside a
// window that is not a panel: message boxes, dialogs and pop-up lists are never blocked by the
// modal pop-up panels beneath them).
int panelOfWidget(const QWidget* w);
// The panel that becomes active when this panel is clicked: tab pages stand for their owner.
int activationPanel(int handle);

} // namespace vk::ui::detail
