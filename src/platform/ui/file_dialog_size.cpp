#include "platform/ui/file_dialog_size.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

namespace vk::ui {

namespace {

// How many pixels the widest line of columns of the dialog's detail views lacks to show whole,
// after every column has been made as wide as its heading needs.
int widenColumns(QFileDialog& dialog) {
    int missing = 0;
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        int columns = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i)) continue;
            // Qt's own measure of the heading (what fitting the column to its contents gives): its
            // text, the padding and the sort arrow.
            const int need = header->sectionSizeHint(i);
            if (header->sectionSize(i) < need) header->resizeSection(i, need);
            columns += header->sectionSize(i);
        }
        // The columns show whole beside a vertical scroll bar, should the folder need one.
        const int room = view->maximumViewportSize().width() - view->verticalScrollBar()->sizeHint().width();
        missing = std::max(missing, columns - room);
    }
    return missing;
}

// Fits the dialog each time it is shown; owned by the dialog.
class FitWhenShown final : public QObject {
public:
    explicit FitWhenShown(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            if (const int missing = widenColumns(dialog_); missing > 0)
                dialog_.resize(dialog_.width() + missing, dialog_.height());
        }
        return false;
    }

private:
    QFileDialog& dialog_;
};

} // namespace

void fitColumnHeadingsWhenShown(QFileDialog& dialog) {
    new FitWhenShown(dialog); // the dialog owns it
}

} // namespace vk::ui
