#include "platform/ui/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <memory>

#include "platform/ui/control_impl.h"
#include "platform/ui/core.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/prompter.h"
#include "platform/ui/uir_format.h"

namespace vk::ui {

namespace {

struct ItemSlot {
    QPointer<QAction> action;
    std::string name;
    MenuCallback fn;
};

struct MenuBarEntry {
    int handle = 0;
    int panel = 0;
    MenuBarDef def; // the structure as loaded (ids, order); labels and states live in the actions
    std::map<int, QPointer<QMenu>> menus;
    std::map<int, ItemSlot> items;
};

std::map<int, std::shared_ptr<MenuBarEntry>>& bars() {
    static std::map<int, std::shared_ptr<MenuBarEntry>> m;
    return m;
}
int nextHandle = 1;

std::shared_ptr<MenuBarEntry> bar(int h) {
    auto it = bars().find(h);
    return it == bars().end() ? nullptr : it->second;
}

QAction* action(int menuBar, int item) {
    auto b = bar(menuBar);
    if (!b) return nullptr;
    auto it = b->items.find(item);
    if (it != b->items.end()) return it->second.action;
    auto m = b->menus.find(item);
    return m != b->menus.end() && m->second ? m->second->menuAction() : nullptr;
}

void callItem(int menuBar, int item, int panel) {
    auto b = bar(menuBar);
    if (!b) return;
    auto it = b->items.find(item);
    if (it == b->items.end()) return;
    MenuCallback fn = it->second.fn ? it->second.fn : findMenuCallback(it->second.name);
    if (!fn) return;
    detail::CallbackScope scope;
    fn(menuBar, item, panel);
}

int build(int panel, const MenuBarDef& def) {
    auto e = std::make_shared<MenuBarEntry>();
    e->handle = nextHandle++;
    e->panel = panel;
    e->def = def;
    int h = e->handle;
    for (const MenuDef& md : def.menus) {
        auto* menu = new QMenu(detail::plainText(md.label));
        menu->setTitle(detail::mnemonicText(md.label));
        menu->menuAction()->setProperty("vkLabel", QString::fromStdString(md.label));
        e->menus[md.id] = menu;
        for (const MenuItemDef& id : md.items) {
            if (id.separator) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(detail::mnemonicText(id.label));
            a->setProperty("vkLabel", QString::fromStdString(id.label));
            a->setEnabled(!id.dimmed);
            a->setCheckable(id.checked);
            a->setChecked(id.checked);
            int itemId = id.id;
            QObject::connect(a, &QAction::triggered, a, [h, itemId] {
                auto b = bar(h);
                callItem(h, itemId, b ? b->panel : 0);
            });
            e->items[id.id] = ItemSlot{a, id.callback, {}};
        }
    }
    if (panel) {
        auto p = detail::Table::get().panel(panel);
        if (!p || !p->frame || p->frame->isChildFrame()) {
            for (auto& [id, m] : e->menus)
                delete m.data();
            return kErrNotApplicable;
        }
        auto* qbar = new QMenuBar;
        for (const MenuDef& md : def.menus)
            qbar->addMenu(e->menus[md.id]);
        p->frame->setMenuBar(qbar);
    }
    bars()[h] = e;
    return h;
}

} // namespace

int loadMenuBar(int panel, const std::filesystem::path& file, int number) {
    if (panel && !detail::Table::get().panel(panel)) return kErrBadPanel;
    ParseResult r = loadResource(file);
    if (!r.file) return r.status;
    auto it = r.file->menuBars.find(number);
    if (it == r.file->menuBars.end()) return kErrMenuNotFound;
    int h = build(panel, it->second);
    if (h > 0 && panel) detail::Table::get().panel(panel)->menuBar = h;
    return h;
}

int discardMenuBar(int menuBar) {
    auto b = bar(menuBar);
    if (!b) return kErrMenuNotFound;
    bars().erase(menuBar);
    for (auto& [id, m] : b->menus)
        if (m) m->deleteLater();
    if (auto p = detail::Table::get().panel(b->panel); p && p->menuBar == menuBar) {
        p->menuBar = 0;
        if (p->frame) p->frame->setMenuBar(nullptr);
    }
    return kOk;
}

int panelMenuBar(int panel) {
    auto p = detail::Table::get().panel(panel);
    return p ? p->menuBar : kErrBadPanel;
}

int setMenuItemLabel(int menuBar, int item, const std::string& label) {
    QAction* a = action(menuBar, item);
    if (!a) return kErrMenuNotFound;
    a->setText(detail::mnemonicText(label));
    a->setProperty("vkLabel", QString::fromStdString(label));
    return kOk;
}

std::string menuItemLabel(int menuBar, int item) {
    QAction* a = action(menuBar, item);
    return a ? a->property("vkLabel").toString().toStdString() : std::string();
}

int setMenuItemDimmed(int menuBar, int item, bool dimmed) {
    QAction* a = action(menuBar, item);
    if (!a) return kErrMenuNotFound;
    a->setEnabled(!dimmed);
    return kOk;
}

bool menuItemDimmed(int menuBar, int item) {
    QAction* a = action(menuBar, item);
    return a && !a->isEnabled();
}

int setMenuItemChecked(int menuBar, int item, bool checked) {
    QAction* a = action(menuBar, item);
    if (!a) return kErrMenuNotFound;
    a->setCheckable(true);
    a->setChecked(checked);
    return kOk;
}

bool menuItemChecked(int menuBar, int item) {
    QAction* a = action(menuBar, item);
    return a && a->isChecked();
}

int setMenuItemCallback(int menuBar, int item, const std::string& name) {
    auto b = bar(menuBar);
    if (!b || !b->items.count(item)) return kErrMenuNotFound;
    b->items[item].name = name;
    b->items[item].fn = {};
    return kOk;
}

int setMenuItemCallback(int menuBar, int item, MenuCallback fn) {
    auto b = bar(menuBar);
    if (!b || !b->items.count(item)) return kErrMenuNotFound;
    b->items[item].fn = std::move(fn);
    return kOk;
}

int runPopupMenu(int menuBar, int menuId, int panel, int top, int left) {
    auto b = bar(menuBar);
    if (!b) return kErrMenuNotFound;
    const MenuDef* md = nullptr;
    for (const MenuDef& m : b->def.menus)
        if (m.id == menuId) md = &m;
    if (!md) return kErrMenuNotFound;
    MenuRequest req;
    req.title = menuItemLabel(menuBar, menuId);
    for (const MenuItemDef& id : md->items) {
        MenuRequest::Item it;
        it.separator = id.separator;
        if (!id.separator) {
            it.id = id.id;
            it.label = menuItemLabel(menuBar, id.id);
            it.dimmed = menuItemDimmed(menuBar, id.id);
            it.checked = menuItemChecked(menuBar, id.id);
        }
        req.items.push_back(std::move(it));
    }
    if (auto p = detail::Table::get().panel(panel); p && p->content) {
        QPoint g = p->content->mapToGlobal(QPoint(left, top));
        req.globalX = g.x();
        req.globalY = g.y();
    }
    int chosen = prompter().popupMenu(req);
    if (chosen <= 0) return 0;
    if (!b->items.count(chosen) || menuItemDimmed(menuBar, chosen)) return 0;
    callItem(menuBar, chosen, panel);
    return chosen;
}

int triggerMenuItem(int menuBar, int item) {
    auto b = bar(menuBar);
    if (!b || !b->items.count(item)) return kErrMenuNotFound;
    callItem(menuBar, item, b->panel);
    return kOk;
}

namespace detail {

void discardMenuBarsOf(int panel) {
    std::vector<int> owned;
    for (auto& [h, b] : bars())
        if (b->panel == panel) owned.push_back(h);
    for (int h : owned) {
        auto b = bar(h);
        bars().erase(h);
        for (auto& [id, m] : b->menus)
            if (m) m->deleteLater();
    }
}

int duplicateMenuBar(int menuBar, int toPanel) {
    auto b = bar(menuBar);
    if (!b) return kErrMenuNotFound;
    int h = build(toPanel, b->def);
    if (h < 0) return h;
    for (auto& [id, slot] : b->items) {
        setMenuItemLabel(h, id, menuItemLabel(menuBar, id));
        setMenuItemDimmed(h, id, menuItemDimmed(menuBar, id));
        if (slot.action && slot.action->isCheckable())
            setMenuItemChecked(h, id, menuItemChecked(menuBar, id));
        bar(h)->items[id].name = slot.name;
        bar(h)->items[id].fn = slot.fn;
    }
    return h;
}

} // namespace detail

} // namespace vk::ui
