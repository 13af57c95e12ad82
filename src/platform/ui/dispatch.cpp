#include "platform/ui/dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <deque>
#include <vector>

#include "platform/ui/core.h"
#include "platform/ui/panel_widgets.h"

namespace vk::ui::detail {

namespace {

std::vector<int>& popups() {
    static std::vector<int> v;
    return v;
}

int quietFocus = 0;
int captureDepth = 0;
int callbackDepth = 0;
std::function<void()>& afterEvent() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& waker() {
    static std::function<void()> f;
    return f;
}
std::deque<CommitRecord>& commits() {
    static std::deque<CommitRecord> q;
    return q;
}

bool isForwarded(Event ev) {
    switch (ev) {
    case Event::LeftClick:
    case Event::LeftClickUp:
    case Event::LeftDoubleClick:
    case Event::RightClick:
    case Event::RightClickUp:
    case Event::KeyPress:
        return true;
    default:
        return false;
    }
}

bool isUserInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Blocks input to panels outside the top modal pop-up and makes a clicked panel the active one.
class AppFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!isUserInput(e->type()) || !o->isWidgetType()) return false;
        int p = panelOfWidget(static_cast<QWidget*>(o));
        if (!p) return false;
        if (!inputAllowed(p)) return true;
        if (e->type() == QEvent::MouseButtonPress) activate(activationPanel(p), true);
        return false;
    }
};

void onFocusChanged(QWidget*, QWidget* now) {
    if (quietFocus || !now) return;
    int p = activationPanel(panelOfWidget(now));
    if (p && p != Table::get().activePanel && inputAllowed(p)) activate(p, true);
}

} // namespace

void raiseWidget(QWidget* w) {
    // The offscreen platform (tests) has no window stacking and complains about raising windows.
    if (w->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    w->raise();
}

CallbackScope::CallbackScope() {
    ++callbackDepth;
}

CallbackScope::~CallbackScope() {
    if (--callbackDepth > 0) return;
    callbackDepth = 0;
    if (afterEvent()) {
        // The hook's own callbacks do not run it again.
        ++callbackDepth;
        std::function<void()> fn = afterEvent();
        fn();
        --callbackDepth;
    }
}

void setAfterEvent(std::function<void()> fn) {
    afterEvent() = std::move(fn);
}

int dispatchPanel(int panel, Event ev, int d1, int d2) {
    auto p = Table::get().panel(panel);
    if (!p) return 0;
    Callback cb = p->callback.resolve();
    if (!cb) return 0;
    CallbackScope scope;
    return cb(panel, 0, ev, d1, d2);
}

int dispatchForwarded(int panel, Event ev, int d1, int d2) {
    for (int guard = 0; panel && guard < 100; ++guard) {
        auto p = Table::get().panel(panel);
        if (!p) return 0;
        int r = dispatchPanel(panel, ev, d1, d2);
        if (r) return r;
        if (p->kind != PanelKind::TabPage) return 0;
        panel = p->parent;
    }
    return 0;
}

int dispatchControl(int panel, int control, Event ev, int d1, int d2) {
    auto c = Table::get().control(panel, control);
    if (!c) return 0;
    if (ev == Event::Commit && captureDepth > 0) {
        commits().push_back({panel, control});
        if (waker()) waker()();
    }
    CallbackScope scope;
    int r = 0;
    if (Callback cb = c->callback.resolve()) r = cb(panel, control, ev, d1, d2);
    if (r == 0 && isForwarded(ev)) r = dispatchForwarded(panel, ev, d1, d2);
    return r;
}

bool commitCloseControl(int panel, int keyWithModifiers) {
    if (keyWithModifiers != key::Escape) return false;
    for (int guard = 0; panel && guard < 100; ++guard) {
        auto p = Table::get().panel(panel);
        if (!p) return false;
        if (p->closeControl && p->controls.count(p->closeControl)) {
            dispatchControl(panel, p->closeControl, Event::Commit, 0, 0);
            return true;
        }
        if (p->kind != PanelKind::TabPage) return false;
        panel = p->parent;
    }
    return false;
}

bool inputAllowed(int panel) {
    auto& v = popups();
    // Pop-ups discarded without removal no longer count.
    while (!v.empty() && !Table::get().panel(v.back()))
        v.pop_back();
    if (v.empty()) return true;
    return Table::get().isInside(panel, v.back());
}

void pushPopup(int panel) {
    auto& v = popups();
    std::erase(v, panel);
    v.push_back(panel);
}

bool dropPopup(int panel) {
    auto& v = popups();
    auto n = v.size();
    std::erase(v, panel);
    return v.size() != n;
}

int topPopup() {
    auto& v = popups();
    while (!v.empty() && !Table::get().panel(v.back()))
        v.pop_back();
    return v.empty() ? 0 : v.back();
}

QuietFocus::QuietFocus() {
    ++quietFocus;
}
QuietFocus::~QuietFocus() {
    --quietFocus;
}

void activate(int panel, bool withEvents) {
    auto& t = Table::get();
    auto p = t.panel(panel);
    if (panel && !p) return;
    if (p) {
        QuietFocus quiet;
        // Raise the panel and its ancestors, then focus its client area unless focus is inside.
        for (auto q = p; q; q = t.panel(q->parent)) {
            QWidget* o = q->outer();
            if (!o) break;
            if (q->kind != PanelKind::TabPage) raiseWidget(o);
            if (q->kind == PanelKind::TopLevel) {
                // An active window is not asked again: with two top-level windows, each request
                // would otherwise answer the other's activation, back and forth.
                if (o->isVisible() && !o->isActiveWindow()) o->activateWindow();
                break;
            }
        }
        QWidget* focus = QApplication::focusWidget();
        if (p->content && !(focus && p->content->isAncestorOf(focus)) && p->content->isVisible())
            p->content->setFocus(Qt::OtherFocusReason);
    }
    int old = t.activePanel;
    if (old == panel) return;
    t.activePanel = panel;
    if (!withEvents) return;
    if (old && t.panel(old)) dispatchPanel(old, Event::LostFocus, 0, 0);
    if (panel && t.activePanel == panel) dispatchPanel(panel, Event::GotFocus, 0, 0);
}

void ensureAppHooks() {
    static QPointer<QObject> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedOn == app) return;
    installedOn = app;
    app->installEventFilter(new AppFilter(app));
    if (auto gui = qobject_cast<QApplication*>(app))
        QObject::connect(gui, &QApplication::focusChanged, gui, &onFocusChanged);
}

namespace {
struct KeyMark {
    const QKeyEvent* event = nullptr;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint64 timestamp = 0;
};
KeyMark keyMark;
} // namespace

void markKeyRaised(const QKeyEvent* e) {
    keyMark = KeyMark{e, e->key(), e->modifiers(), e->timestamp()};
}

bool keyRaised(const QKeyEvent* e) {
    return keyMark.event == e && keyMark.key == e->key() && keyMark.modifiers == e->modifiers() &&
           keyMark.timestamp == e->timestamp();
}

int keyCode(const QKeyEvent* e) {
    int k = e->key();
    int code = 0;
    switch (k) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return 0;
    case Qt::Key_Backspace:
        code = key::Backspace;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        code = key::Tab;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = key::Enter;
        break;
    case Qt::Key_Escape:
        code = key::Escape;
        break;
    case Qt::Key_Delete:
        code = key::Delete;
        break;
    case Qt::Key_Insert:
        code = key::Insert;
        break;
    case Qt::Key_Home:
        code = key::Home;
        break;
    case Qt::Key_End:
        code = key::End;
        break;
    case Qt::Key_PageUp:
        code = key::PageUp;
        break;
    case Qt::Key_PageDown:
        code = key::PageDown;
        break;
    case Qt::Key_Up:
        code = key::Up;
        break;
    case Qt::Key_Down:
        code = key::Down;
        break;
    case Qt::Key_Left:
        code = key::Left;
        break;
    case Qt::Key_Right:
        code = key::Right;
        break;
    default:
        if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
            code = key::f(k - Qt::Key_F1 + 1);
        else if (k >= 0x20 && k <= 0xFF)
            code = k;
        else if (!e->text().isEmpty())
            code = e->text().at(0).unicode();
        else
            return 0;
    }
    Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ControlModifier) code |= key::Ctrl;
    if (m & Qt::ShiftModifier) code |= key::Shift;
    if (m & Qt::AltModifier) code |= key::Alt;
    return code;
}

void beginCommitCapture() {
    ++captureDepth;
}
void endCommitCapture() {
    if (--captureDepth <= 0) {
        captureDepth = 0;
        commits().clear();
    }
}
std::optional<CommitRecord> takeCommit() {
    if (commits().empty()) return std::nullopt;
    CommitRecord r = commits().front();
    commits().pop_front();
    return r;
}
bool commitPending() {
    return !commits().empty();
}
void setCommitWaker(std::function<void()> fn) {
    waker() = std::move(fn);
}

} // namespace vk::ui::detail
