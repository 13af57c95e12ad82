#include "platform/ui/file_dialog_size.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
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

// How many pixels the side panel lacks for its widest entry to show whole. Its width may be the one
// Qt kept from an earlier dialog, whose entries were in another language.
int sidebarShortfall(const QListView& sidebar) {
    const QAbstractItemModel* model = sidebar.model();
    if (!model) return 0;
    int widest = 0;
    for (int row = 0; row < model->rowCount(sidebar.rootIndex()); ++row)
        widest =
            std::max(widest, sidebar.sizeHintForIndex(model->index(row, 0, sidebar.rootIndex())).width());
    return widest + 2 * sidebar.spacing() - sidebar.viewport()->width();
}

// Widens the side panel to its widest entry, taking the room from the pane beside it; returns the
// pixels taken. A side panel the user folded away stays folded.
int widenSidebar(QFileDialog& dialog) {
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = sidebar ? qobject_cast<QSplitter*>(sidebar->parentWidget()) : nullptr;
    if (!splitter) return 0;
    QList<int> sizes = splitter->sizes();
    const int i = splitter->indexOf(sidebar);
    if (i < 0 || i + 1 >= sizes.size() || sizes[i] == 0) return 0;
    const int more = sidebarShortfall(*sidebar);
    if (more <= 0) return 0;
    sizes[i] += more;
    sizes[i + 1] = std::max(0, sizes[i + 1] - more);
    splitter->setSizes(sizes);
    return more;
}

// Gives the dialog the size `wanted`, bounded by the available area of its screen. (Where it goes
// is chosen next, when the dialog handles its own showing: centred on its parent, inside that area.)
void resizeWithinScreen(QFileDialog& dialog, QSize wanted) {
    if (const QScreen* screen = dialog.screen()) {
        const QSize frame = dialog.frameGeometry().size() - dialog.size();
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    }
    if (wanted != dialog.size()) dialog.resize(wanted);
}

void fitDialog(QFileDialog& dialog) {
    if (dialog.testAttribute(Qt::WA_DontShowOnScreen)) return; // shown natively by the platform
    // The columns' need is measured before the side panel takes its room from theirs.
    const int columns = std::max(0, widenColumns(dialog));
    const int sidebar = widenSidebar(dialog);
    resizeWithinScreen(dialog, QSize(dialog.width() + columns + sidebar, dialog.height()));
}

// Fits the file dialogs among the objects it watches each time one is shown; owned by `owner`.
class FitWhenShown final : public QObject {
public:
    FitWhenShown(QObject& owner, QObject& watched) : QObject(&owner) { watched.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) fitDialog(*dialog);
        return false;
    }
};

} // namespace

void fitWhenShown(QFileDialog& dialog) {
    new FitWhenShown(dialog, dialog); // the dialog owns it
}

void fitFileDialogsShownWhile(QObject& owner) {
    if (QCoreApplication* application = QCoreApplication::instance())
        new FitWhenShown(owner, *application); // `owner` owns it; the application forgets it with it
}

} // namespace vk::ui
