#include "platform/ui/core.h"

#include "platform/ui/control_impl.h"
#include "platform/ui/panel_widgets.h"

namespace vk::ui::detail {

ControlEntry::~ControlEntry() = default;

QWidget* PanelEntry::outer() const {
    if (frame) return frame;
    return content;
}

Table& Table::get() {
    static Table t;
    return t;
}

std::shared_ptr<PanelEntry> Table::panel(int handle) const {
    auto it = panels_.find(handle);
    return it == panels_.end() ? nullptr : it->second;
}

std::shared_ptr<ControlEntry> Table::control(int panelHandle, int controlId) const {
    auto p = panel(panelHandle);
    if (!p) return nullptr;
    auto it = p->controls.find(controlId);
    return it == p->controls.end() ? nullptr : it->second;
}

int Table::add(std::shared_ptr<PanelEntry> entry) {
    int h = next_++;
    entry->handle = h;
    panels_[h] = std::move(entry);
    return h;
}

void Table::remove(int handle) {
    panels_.erase(handle);
    if (activePanel == handle) activePanel = 0;
}

std::vector<int> Table::handles() const {
    std::vector<int> v;
    for (auto& [h, p] : panels_)
        v.push_back(h);
    return v;
}

std::vector<int> Table::childrenOf(int handle) const {
    std::vector<int> v;
    for (auto& [h, p] : panels_)
        if (p->parent == handle) v.push_back(h);
    return v;
}

bool Table::isInside(int handle, int ancestor) const {
    for (int h = handle, guard = 0; h && guard < 1000; ++guard) {
        if (h == ancestor) return true;
        auto p = panel(h);
        if (!p) return false;
        h = p->parent;
    }
    return false;
}

int panelOfWidget(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto pw = dynamic_cast<const PanelWidget*>(w)) return pw->handle();
        if (auto pf = dynamic_cast<const PanelFrame*>(w)) return pf->handle();
        // A window of its own (a message box, a file chooser, the list of a ring) belongs to no
        // panel, even when a panel is its parent: it is modal or a pop-up in its own right.
        if (w->isWindow()) return 0;
    }
    return 0;
}

int activationPanel(int handle) {
    auto& t = Table::get();
    for (int guard = 0; guard < 100; ++guard) {
        auto p = t.panel(handle);
        if (!p || p->kind != PanelKind::TabPage) return p ? handle : 0;
        handle = p->parent;
    }
    return 0;
}

} // namespace vk::ui::detail
