#include "loader/ui/widget_style.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTextCursor>

#include "platform/ui/controls.h"

namespace vk::loader::ui {

namespace {

template <class W> W* widgetOf(int panel, int control) {
    return qobject_cast<W*>(vk::ui::controlWidget(panel, control));
}

int missing(int panel, int control) {
    return vk::ui::isControl(panel, control) ? vk::ui::kErrNotApplicable : vk::ui::kErrBadControl;
}

} // namespace

int setBarColour(int panel, int control, vk::ui::Colour colour) {
    auto* bar = widgetOf<QProgressBar>(panel, control);
    if (!bar) return missing(panel, control);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, QColor::fromRgb(static_cast<QRgb>(colour & 0xFFFFFF)));
    bar->setPalette(palette);
    bar->update();
    return vk::ui::kOk;
}

vk::ui::Colour barColour(int panel, int control) {
    auto* bar = widgetOf<QProgressBar>(panel, control);
    return bar ? static_cast<vk::ui::Colour>(bar->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF) : 0;
}

int setBold(int panel, int control, bool bold) {
    QWidget* widget = vk::ui::controlWidget(panel, control);
    if (!widget) return missing(panel, control);
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
    return vk::ui::kOk;
}

bool isBold(int panel, int control) {
    QWidget* widget = vk::ui::controlWidget(panel, control);
    return widget && widget->font().bold();
}

int appendText(int panel, int control, const std::string& text) {
    auto* box = widgetOf<QPlainTextEdit>(panel, control);
    if (!box) return missing(panel, control);
    QSignalBlocker block(box);
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QString::fromStdString(text));
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
    return vk::ui::kOk;
}

} // namespace vk::loader::ui
