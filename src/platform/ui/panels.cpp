#include "platform/ui/panels.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>

#include "platform/ui/control_impl.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/menus.h"
#include "platform/ui/panel_build.h"
#include "platform/ui/panel_widgets.h"

namespace vk::ui {

using namespace detail;

namespace {

std::shared_ptr<PanelEntry> entry(int panel) {
    return Table::get().panel(panel);
}

QTabWidget* tabsOf(const PanelEntry& page) {
    auto c = Table::get().control(page.parent, page.ownerControl);
    return c ? qobject_cast<QTabWidget*>(c->impl->body()) : nullptr;
}

void forget(int handle) {
    auto& t = Table::get();
    for (int child : t.childrenOf(handle))
        forget(child);
    discardMenuBarsOf(handle);
    dropPopup(handle);
    t.remove(handle);
}

// Sibling outer widgets of the same kind, back to front.
std::vector<QWidget*> siblings(const PanelEntry& p) {
    std::vector<QWidget*> v;
    QWidget* o = p.outer();
    if (!o) return v;
    if (QWidget* parent = o->parentWidget()) {
        for (QObject* obj : parent->children())
            if (auto f = dynamic_cast<PanelFrame*>(obj)) v.push_back(f);
        return v;
    }
    for (int h : Table::get().handles()) {
        auto e = Table::get().panel(h);
        if (e && e->kind == PanelKind::TopLevel && e->frame) v.push_back(e->frame);
    }
    return v;
}

} // namespace

int loadPanel(int parent, const std::filesystem::path& file, int number) {
    if (parent && !entry(parent)) return kErrBadParent;
    ParseResult r = loadResource(file);
    if (!r.file) {
        qWarning("vk::ui: %s", r.error.c_str());
        return r.status;
    }
    auto it = r.file->panels.find(number);
    if (it == r.file->panels.end()) return kErrPanelNotFound;
    BuildSource src{r.file->folder, file};
    int h = buildPanel(*it->second, parent, parent ? PanelKind::Child : PanelKind::TopLevel, src);
    if (h < 0) qWarning("vk::ui: panel %d of %s: %s", number, file.string().c_str(), statusText(h));
    return h;
}

int duplicatePanel(int destParent, int panel, const std::string& title, int top, int left) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (destParent && !entry(destParent)) return kErrBadParent;
    PanelDef def = snapshotPanel(panel);
    def.title = title;
    if (top != kKeepPosition) def.rect.top = top;
    if (left != kKeepPosition) def.rect.left = left;
    BuildSource src{p->folder, {}};
    int h = buildPanel(def, destParent, destParent ? PanelKind::Child : PanelKind::TopLevel, src);
    if (h < 0) return h;
    copyBindings(panel, h);
    if (p->menuBar) {
        int mb = duplicateMenuBar(p->menuBar, h);
        if (mb > 0) entry(h)->menuBar = mb;
    }
    return h;
}

int discardPanel(int panel) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->kind == PanelKind::TabPage) return kErrNotApplicable; // pages go with their tab control
    QuietFocus quiet;
    auto& t = Table::get();
    bool wasActive = t.activePanel && t.isInside(t.activePanel, panel);
    forget(panel);
    if (wasActive) t.activePanel = 0;
    if (QWidget* o = p->outer()) {
        o->hide();
        o->deleteLater();
    }
    return kOk;
}

void discardAllPanels() {
    auto& t = Table::get();
    for (int h : t.handles())
        if (auto p = t.panel(h); p && p->kind == PanelKind::TopLevel) discardPanel(h);
    for (int h : t.handles())
        discardPanel(h);
}

bool isPanel(int panel) {
    return entry(panel) != nullptr;
}

int displayPanel(int panel) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->kind == PanelKind::TabPage) return kOk;
    p->outer()->show();
    activate(panel, true);
    return kOk;
}

int hidePanel(int panel) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->kind == PanelKind::TabPage) return kErrNotApplicable;
    QuietFocus quiet;
    p->outer()->hide();
    dropPopup(panel); // a hidden pop-up no longer holds the input
    auto& t = Table::get();
    if (t.activePanel && t.isInside(t.activePanel, panel)) t.activePanel = 0;
    return kOk;
}

bool isPanelVisible(int panel) {
    auto p = entry(panel);
    if (!p || !p->outer()) return false;
    if (p->kind == PanelKind::TabPage) return true;
    return !p->outer()->isHidden();
}

int installPopup(int panel) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->kind == PanelKind::TabPage) return kErrNotApplicable;
    pushPopup(panel);
    p->outer()->show();
    activate(panel, true);
    return kOk;
}

int removePopup(int panel) {
    if (panel == 0) panel = topPopup();
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (!dropPopup(panel)) return kErrNotApplicable;
    {
        QuietFocus quiet;
        p->outer()->hide();
    }
    auto& t = Table::get();
    if (t.activePanel && t.isInside(t.activePanel, panel)) t.activePanel = 0;
    if (int next = topPopup()) activate(next, false);
    return kOk;
}

int topPopupPanel() {
    return topPopup();
}

int setPanelTitle(int panel, const std::string& title) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->frame) {
        p->frame->setTitle(QString::fromStdString(title));
    } else if (QTabWidget* tabs = tabsOf(*p)) {
        tabs->setTabText(tabs->indexOf(p->content), mnemonicText(title));
        p->title = title;
    }
    return kOk;
}

std::string panelTitle(int panel) {
    auto p = entry(panel);
    if (!p) return {};
    return p->frame ? p->frame->title().toStdString() : p->title;
}

Rect panelRect(int panel) {
    auto p = entry(panel);
    if (!p) return {};
    if (p->frame) return p->frame->clientRect();
    QRect g = p->content->geometry();
    return Rect{g.y(), g.x(), g.height(), g.width()};
}

int setPanelRect(int panel, const Rect& r) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (!p->frame) return kErrNotApplicable;
    if (r.height < 0 || r.width < 0) return kErrBadValue;
    p->frame->setClientRect(r);
    return kOk;
}

int setPanelPosition(int panel, int top, int left) {
    Rect r = panelRect(panel);
    r.top = top;
    r.left = left;
    return setPanelRect(panel, r);
}

int setPanelSize(int panel, int height, int width) {
    Rect r = panelRect(panel);
    r.height = height;
    r.width = width;
    return setPanelRect(panel, r);
}

int setPanelBackground(int panel, Colour c) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    p->content->setBackground(c);
    p->content->setProperty("vkBackgroundSet", true);
    return kOk;
}

Colour panelBackground(int panel) {
    auto p = entry(panel);
    return p ? p->content->background() : 0;
}

int setTitleBarColours(int panel, Colour background, Colour text) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->frame) p->frame->setTitleColours(background, text);
    return kOk;
}

Colour titleBarBackground(int panel) {
    auto p = entry(panel);
    return p && p->frame ? p->frame->titleBackground() : 0;
}

Colour titleBarTextColour(int panel) {
    auto p = entry(panel);
    return p && p->frame ? p->frame->titleText() : 0;
}

int setTitleBarVisible(int panel, bool shown) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (!p->frame || !p->frame->isChildFrame()) return kErrNotApplicable;
    p->frame->setTitleBarShown(shown);
    return kOk;
}

int setPanelCallback(int panel, const std::string& name) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    p->callback = CallbackSlot{name, {}};
    return kOk;
}

int setPanelCallback(int panel, Callback fn) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    p->callback = CallbackSlot{{}, std::move(fn)};
    return kOk;
}

int activePanel() {
    return Table::get().activePanel;
}

int setActivePanel(int panel) {
    if (!entry(panel)) return kErrBadPanel;
    activate(activationPanel(panel), true);
    return kOk;
}

int setPanelZOrder(int panel, int z) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->kind == PanelKind::TabPage) return kErrNotApplicable;
    auto v = siblings(*p); // back to front
    std::reverse(v.begin(), v.end());
    std::erase(v, p->outer());
    z = std::clamp(z, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + z, p->outer());
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        raiseWidget(*it);
    return kOk;
}

int panelZOrder(int panel) {
    auto p = entry(panel);
    if (!p || p->kind == PanelKind::TabPage) return 0;
    auto v = siblings(*p);
    auto it = std::find(v.begin(), v.end(), p->outer());
    if (it == v.end()) return 0;
    return static_cast<int>(v.end() - it) - 1;
}

Rect availableScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect g = screen->availableVirtualGeometry();
    return Rect{g.y(), g.x(), g.height(), g.width()};
}

int setPanelWindowState(int panel, WindowState s) {
    auto p = entry(panel);
    if (!p) return kErrBadPanel;
    if (p->kind != PanelKind::TopLevel) return kErrNotApplicable;
    Qt::WindowStates st = Qt::WindowNoState;
    if (s == WindowState::Minimised) st = Qt::WindowMinimized;
    if (s == WindowState::Maximised) st = Qt::WindowMaximized;
    p->frame->setWindowState(st);
    return kOk;
}

WindowState panelWindowState(int panel) {
    auto p = entry(panel);
    if (!p || p->kind != PanelKind::TopLevel) return WindowState::Normal;
    Qt::WindowStates st = p->frame->windowState();
    if (st & Qt::WindowMinimized) return WindowState::Minimised;
    if (st & Qt::WindowMaximized) return WindowState::Maximised;
    return WindowState::Normal;
}

int panelParent(int panel) {
    auto p = entry(panel);
    return p ? p->parent : kErrBadPanel;
}

int panelNumber(int panel) {
    auto p = entry(panel);
    return p ? p->number : kErrBadPanel;
}

std::vector<int> childPanels(int panel) {
    std::vector<int> v;
    for (int h : Table::get().childrenOf(panel))
        if (auto p = entry(h); p && p->kind == PanelKind::Child) v.push_back(h);
    return v;
}

QWidget* panelWidget(int panel) {
    auto p = entry(panel);
    return p ? p->content.data() : nullptr;
}

int raisePanelEvent(int panel, Event event, int data1, int data2) {
    if (!entry(panel)) return kErrBadPanel;
    return dispatchPanel(panel, event, data1, data2);
}

} // namespace vk::ui
