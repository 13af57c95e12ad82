#include "platform/ui/panel_build.h"

#include <QTabWidget>

#include "platform/ui/control_impl.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/menus.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/registry_internal.h"

namespace vk::ui::detail {

namespace {

void removeEntries(int handle) {
    auto& t = Table::get();
    for (int child : t.childrenOf(handle))
        removeEntries(child);
    t.remove(handle);
}

} // namespace

int addControl(const std::shared_ptr<PanelEntry>& p, const ControlDef& def) {
    if (!p->content) return kErrBadPanel;
    if (def.number < 1 || p->controls.count(def.number)) return kErrBadControl;
    auto impl = ControlImpl::create(def, p->content, p->handle, p->folder);
    if (!impl) return kErrBadResource;
    auto c = std::make_shared<ControlEntry>();
    c->id = def.number;
    c->kind = def.kind;
    c->callback.name = def.callback;
    c->impl = std::move(impl);
    p->controls[def.number] = c;
    p->nextControlId = std::max(p->nextControlId, def.number + 1);
    p->content->raiseChildFrames();
    if (def.kind == "tab") {
        BuildSource src{p->folder, {}};
        for (const TabPageDef& page : def.pages) {
            PanelDef pd = page.panel ? *page.panel : PanelDef{};
            pd.title = page.label;
            int h = buildPanel(pd, p->handle, PanelKind::TabPage, src, def.number);
            if (h < 0) return h;
            c->pages.push_back(h);
        }
        if (def.value) c->impl->setValue(*def.value);
    }
    return def.number;
}

int buildPanel(const PanelDef& def, int parent, PanelKind kind, const BuildSource& src, int ownerControl) {
    ensureAppHooks();
    auto& t = Table::get();
    std::shared_ptr<PanelEntry> parentEntry;
    if (kind != PanelKind::TopLevel) {
        parentEntry = t.panel(parent);
        if (!parentEntry || !parentEntry->content) return kErrBadParent;
    }
    auto e = std::make_shared<PanelEntry>();
    e->number = def.number;
    e->kind = kind;
    e->parent = kind == PanelKind::TopLevel ? 0 : parent;
    e->ownerControl = ownerControl;
    e->folder = src.folder;
    e->callback.name = def.callback;
    e->closeControl = def.closeControl;
    int h = t.add(e);

    switch (kind) {
    case PanelKind::TopLevel:
    case PanelKind::Child: {
        auto* frame = new PanelFrame(h, kind == PanelKind::Child,
                                     kind == PanelKind::Child ? parentEntry->content.data() : nullptr);
        auto* content = new PanelWidget(h, frame);
        frame->setContent(content);
        frame->hide();
        frame->setTitle(QString::fromStdString(def.title));
        frame->setTitleBarShown(def.titleBar);
        frame->setCloseButton(def.closeButton);
        frame->setSizable(def.sizable);
        frame->setMovable(def.movable);
        frame->setClientRect(def.rect);
        e->frame = frame;
        e->content = content;
        break;
    }
    case PanelKind::TabPage: {
        auto owner = t.control(parent, ownerControl);
        auto* tabs = owner ? qobject_cast<QTabWidget*>(owner->impl->body()) : nullptr;
        if (!tabs) {
            t.remove(h);
            return kErrBadParent;
        }
        auto* content = new PanelWidget(h, nullptr);
        QSignalBlocker block(tabs);
        tabs->addTab(content, mnemonicText(def.title));
        e->content = content;
        e->title = def.title;
        break;
    }
    }
    if (def.background) {
        e->content->setBackground(*def.background);
        e->content->setProperty("vkBackgroundSet", true);
    }
    for (const ControlDef& c : def.controls) {
        int st = addControl(e, c);
        if (st < 0) {
            QWidget* o = e->outer();
            removeEntries(h);
            if (o) {
                o->hide();
                o->deleteLater();
            }
            return st;
        }
    }
    if (def.menuBar && kind == PanelKind::TopLevel && !src.resourceFile.empty()) {
        int mb = loadMenuBar(h, src.resourceFile, def.menuBar);
        if (mb > 0) e->menuBar = mb;
    }
    return h;
}

ControlDef snapshotControl(int panel, int control) {
    ControlDef d;
    auto c = Table::get().control(panel, control);
    if (!c) return d;
    c->impl->capture(d);
    d.callback = c->callback.name;
    for (int page : c->pages) {
        auto pe = Table::get().panel(page);
        if (!pe) continue;
        TabPageDef tp;
        tp.label = pe->title;
        tp.panel = std::make_shared<PanelDef>(snapshotPanel(page));
        d.pages.push_back(std::move(tp));
    }
    return d;
}

PanelDef snapshotPanel(int panel) {
    PanelDef d;
    auto p = Table::get().panel(panel);
    if (!p) return d;
    d.number = p->number;
    d.callback = p->callback.name;
    d.closeControl = p->closeControl;
    if (p->content && p->content->property("vkBackgroundSet").toBool())
        d.background = p->content->background();
    if (p->frame) {
        d.title = p->frame->title().toStdString();
        d.rect = p->frame->clientRect();
        d.titleBar = p->frame->titleBarShown();
        d.movable = p->frame->movable();
        d.sizable = p->frame->sizable();
        d.closeButton = p->frame->closeButtonShown();
    } else {
        d.title = p->title;
    }
    for (auto& [id, c] : p->controls)
        d.controls.push_back(snapshotControl(panel, id));
    return d;
}

void copyBindings(int from, int to) {
    auto& t = Table::get();
    auto a = t.panel(from), b = t.panel(to);
    if (!a || !b) return;
    b->callback = a->callback;
    if (a->frame && b->frame) {
        b->frame->setTitleColours(a->frame->titleBackground(), a->frame->titleText());
    }
    for (auto& [id, ca] : a->controls) {
        auto it = b->controls.find(id);
        if (it == b->controls.end()) continue;
        auto& cb = it->second;
        cb->callback = ca->callback;
        if (const KindEntry* k = findKind(ca->kind); k && k->copier && ca->impl->body() && cb->impl->body())
            k->copier(ca->impl->body(), cb->impl->body());
        for (size_t i = 0; i < ca->pages.size() && i < cb->pages.size(); ++i)
            copyBindings(ca->pages[i], cb->pages[i]);
    }
}

} // namespace vk::ui::detail
