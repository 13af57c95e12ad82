#include "platform/ui/cursor.h"

#include <QApplication>
#include <QGuiApplication>

namespace vk::ui {

namespace {
int waits = 0;
int normals = 0;
bool shown = false;

void update() {
    bool want = waits > 0 && normals == 0;
    if (want == shown || !QCoreApplication::instance()) return;
    if (want)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    shown = want;
}
} // namespace

WaitCursor::WaitCursor() {
    ++waits;
    update();
}

WaitCursor::~WaitCursor() {
    release();
}

void WaitCursor::release() {
    if (!active_) return;
    active_ = false;
    --waits;
    update();
}

NormalCursor::NormalCursor() {
    ++normals;
    update();
}

NormalCursor::~NormalCursor() {
    --normals;
    update();
}

bool waitCursorShown() {
    return shown;
}

} // namespace vk::ui
