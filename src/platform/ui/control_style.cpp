/*
 * Changes and reads palette, font and text directly on the Qt widget that controlWidget returns,
 * and when that widget is absent or of another class, setters turn the failed cast into a status.
 */
#include "platform/ui/control_style.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTextCursor>

#include "platform/ui/controls.h"

namespace vk::ui {

namespace {

template <class W> W* widgetOf(int panel, int control) {
    return qobject_cast<W*>(controlWidget(panel, control));
}

// Called after a failed lookup: a control that exists but has the wrong widget class gives
// kErrNotApplicable, anything else kErrBadControl.
int missing(int panel, int control) {
    return isControl(panel, control) ? kErrNotApplicable : kErrBadControl;
}

} // namespace

int setBarColour(int panel, int control, Colour colour) {
    auto* bar = widgetOf<QProgressBar>(panel, control);
    if (!bar) return missing(panel, control);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, QColor::fromRgb(static_cast<QRgb>(colour & 0xFFFFFF)));
    bar->setPalette(palette);
    bar->update();
    return kOk;
}

Colour barColour(int panel, int control) {
    auto* bar = widgetOf<QProgressBar>(panel, control);
    // rgb() sets the top byte to full alpha, so the mask restores the plain form: 0xFFFF8000 is
    // returned as 0xFF8000.
    return bar ? static_cast<Colour>(bar->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF) : 0;
}

int setTextBold(int panel, int control, bool bold) {
    QWidget* widget = controlWidget(panel, control);
    if (!widget) return missing(panel, control);
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
    return kOk;
}

bool isTextBold(int panel, int control) {
    QWidget* widget = controlWidget(panel, control);
    return widget && widget->font().bold();
}

int appendText(int panel, int control, const std::string& text) {
    auto* box = widgetOf<QPlainTextEdit>(panel, control);
    if (!box) return missing(panel, control);
    QSignalBlocker block(box);
    // insertPlainText writes at the cursor and replaces a selection, so moving to the end first
    // keeps existing text.
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QString::fromStdString(text));
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
    return kOk;
}

} // namespace vk::ui
