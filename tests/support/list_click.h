#pragma once
// A left click on an item of a list box, delivered to the list's widget as the toolkit delivers a
// user's click (press and release on the item).
#include "platform/ui/controls.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

namespace vk::testing {

inline void clickListItem(int panel, int control, int index) {
    auto* list = qobject_cast<QListWidget*>(ui::controlWidget(panel, control));
    if (!list || !list->item(index)) return;
    QWidget* viewport = list->viewport();
    const QPointF at = list->visualItemRect(list->item(index)).center();
    const QPointF global = viewport->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace vk::testing
