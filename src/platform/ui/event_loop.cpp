#include "platform/ui/event_loop.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSessionManager>
#include <QThread>

#include "platform/ui/dispatch.h"

namespace vk::ui {

namespace {
bool quitRequested = false; // a quit not yet seen by runUserInterface
int quitCode = 0;
unsigned quitCount = 0;
QPointer<QEventLoop> waiting;
} // namespace

int runUserInterface() {
    if (quitRequested) {
        quitRequested = false;
        return quitCode;
    }
    int code = QApplication::exec();
    quitRequested = false;
    return code;
}

void quitUserInterface(int code) {
    quitRequested = true;
    quitCode = code;
    ++quitCount;
    QCoreApplication::exit(code);
    if (waiting) waiting->exit(code);
}

void setAfterEventHook(std::function<void()> fn) {
    detail::setAfterEvent(std::move(fn));
}

void setMainCallback(MainCallback fn) {
    static MainCallback current;
    static QMetaObject::Connection connection;
    current = std::move(fn);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || connection) return;
    connection = QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
        if (current) current(Event::EndTask);
    });
}

void processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void postToUi(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [f = std::move(fn)] { f(); }, Qt::QueuedConnection);
}

bool onUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

std::optional<UserEvent> waitUserEvent(bool wait) {
    detail::beginCommitCapture();
    struct End {
        ~End() { detail::endCommitCapture(); }
    } end;
    auto take = []() -> std::optional<UserEvent> {
        if (auto c = detail::takeCommit()) return UserEvent{c->panel, c->control};
        return std::nullopt;
    };
    unsigned quits = quitCount;
    processEvents();
    if (auto e = take(); e || !wait || quits != quitCount) return e;
    QEventLoop loop;
    QPointer<QEventLoop> outer = waiting;
    waiting = &loop;
    // A commit ends the innermost wait.
    detail::setCommitWaker([] {
        if (waiting) waiting->exit(0);
    });
    while (quits == quitCount && !detail::commitPending())
        loop.exec();
    waiting = outer;
    return take();
}

} // namespace vk::ui
