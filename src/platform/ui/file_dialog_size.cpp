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
#include <optional>

namespace vk::ui {

namespace {

// Where the dialog shows its files in place of `view`: the detail view itself, or in List view the
// list that stands beside it in the same stack (the detail view is then hidden, and never laid out).
const QAbstractScrollArea& fileListShown(const QFileDialog& dialog, const QTreeView& view) {
    if (view.isVisibleTo(&dialog)) return view;
    if (const auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        list && list->isVisibleTo(&dialog))
        return *list;
    return view;
}

// How many pixels the widest line of columns of the dialog's detail views lacks to show whole,
// after every column has been made as wide as its heading needs; fewer than none: the pixels its
// view has to spare beside them (none without a detail view). In List view the file list needs the
// same room, so that it keeps its width whichever view the user picks.
int widenColumns(QFileDialog& dialog) {
    std::optional<int> missing;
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
        const int room = fileListShown(dialog, *view).maximumViewportSize().width() -
                         view->verticalScrollBar()->sizeHint().width();
        missing = std::max(missing.value_or(columns - room), columns - room);
    }
    return missing.value_or(0);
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

// Widens the side panel towards its widest entry by at most `room` pixels, taking them from the pane
// beside it; returns the pixels taken. A side panel the user folded away stays folded.
int widenSidebar(QFileDialog& dialog, int room) {
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = sidebar ? qobject_cast<QSplitter*>(sidebar->parentWidget()) : nullptr;
    if (!splitter) return 0;
    QList<int> sizes = splitter->sizes();
    const int i = splitter->indexOf(sidebar);
    if (i < 0 || i + 1 >= sizes.size() || sizes[i] == 0) return 0;
    const int more = std::min(sidebarShortfall(*sidebar), room);
    if (more <= 0) return 0;
    sizes[i] += more;
    sizes[i + 1] = std::max(0, sizes[i + 1] - more);
    splitter->setSizes(sizes);
    return more;
}

// How many pixels wider the dialog may become within the available area of its screen (fewer than
// none: it is already wider than that area).
int roomOnScreen(const QFileDialog& dialog) {
    const QScreen* screen = dialog.screen();
    if (!screen) return QWIDGETSIZE_MAX;
    const int frame = dialog.frameGeometry().width() - dialog.width();
    return screen->availableGeometry().width() - frame - dialog.width();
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
    const int missing = widenColumns(dialog);
    const int columns = std::max(0, missing);
    // The dialog grows within its screen by what its columns lack, or shrinks into the screen; the
    // file list gets or gives the difference. The side panel may then take what the screen has left
    // and what the list has beyond its columns' need, never that need: a longer entry scrolls in the
    // panel, as in Qt's own dialog.
    const int onScreen = roomOnScreen(dialog);
    const int listSpare = std::min(columns, onScreen) - missing;
    const int sidebar = widenSidebar(dialog, std::max(0, onScreen - columns) + std::max(0, listSpare));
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
