/*
 * Checks the geometry of a laid-out Qt panel and reports each problem as a line of text that
 * starts with the caller's own label. One check sorts the direct children of a panel into controls
 * and containers, then tests bounds, text size, overlaps and straddled edges; the other measures
 * the headings of horizontal table headers at any depth. Both return an empty list when nothing is
 * wrong, and the list can be joined into one failure message. Widgets are only read and nothing is
 * kept between calls, so sizes and texts must be final before a check runs.
 */
#include "support/layout_problems.h"

#include "platform/graph/graph_view.h"
#include "platform/ui/core.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <sstream>

namespace vk::testing {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// What a widget shows, for the messages.
std::string describe(const QWidget* w) {
    std::ostringstream o;
    o << w->metaObject()->className();
    // The casts are tried independently; a widget that matches none is described by class and
    // geometry alone. Check boxes and radio buttons are covered by QAbstractButton.
    if (auto l = qobject_cast<const QLabel*>(w)) o << " \"" << text(l->text()) << '"';
    if (auto b = qobject_cast<const QAbstractButton*>(w)) o << " \"" << text(b->text()) << '"';
    if (auto c = qobject_cast<const QComboBox*>(w)) o << " \"" << text(c->currentText()) << '"';
    const QRect r = w->geometry();
    o << " at " << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
    return o.str();
}

// Frames (decorations) and the graph hold other controls: a control is wholly inside one or
// wholly outside it.
bool isContainer(const QWidget* w) {
    if (qobject_cast<const graph::GraphView*>(w)) return true;
    // QLabel and text boxes are QFrames too, so the class is not enough: only a frame carrying the
    // vkFrame property counts as a decoration.
    return qobject_cast<const QFrame*>(w) && w->property("vkFrame").isValid();
}

// The width the widget needs to show its whole text; 0 when it shows no text of its own.
int neededWidth(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto l = qobject_cast<const QLabel*>(w)) return l->text().isEmpty() ? 0 : l->sizeHint().width();
    // The size hint of these two already includes the indicator beside the text.
    if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    }
    if (auto b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty()) return 0;
        // TextShowMnemonic keeps the & of a shortcut from counting as width. A 40-pixel text with
        // a margin of 6 needs 40 + 2 * 6 = 52.
        return fm.size(Qt::TextShowMnemonic, b->text()).width() +
               2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    }
    if (auto c = qobject_cast<const QComboBox*>(w)) {
        // The style needs a filled option to say where the edit field lies; the rest of the width
        // goes to the frame and the arrow.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.rect = QRect(0, 0, c->width(), c->height());
        opt.frame = true;
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // Measures every entry, not just the current one, so that any later choice fits as well.
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
        // With a box 100 wide, a field of 76 and a widest entry of 60, the need is 60 + 24 + 4 =
        // 88.
        return widest == 0 ? 0 : widest + (c->width() - field.width()) + 4;
    }
    if (auto n = qobject_cast<const QAbstractSpinBox*>(w)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(n);
        opt.rect = QRect(0, 0, n->width(), n->height());
        opt.frame = n->hasFrame();
        opt.buttonSymbols = n->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        if (n->buttonSymbols() != QAbstractSpinBox::NoButtons)
            opt.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect field =
            n->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, n);
        // Only the value shown now is measured, unlike the combo box, so a longer value set later
        // is not covered.
        return fm.horizontalAdvance(n->text()) + (n->width() - field.width()) + 4;
    }
    return 0;
}

// Returns 0 for widgets whose height is not checked, which no caller can find too large.
int neededHeight(const QWidget* w) {
    if (auto l = qobject_cast<const QLabel*>(w)) return l->text().isEmpty() ? 0 : l->sizeHint().height();
    // A text box that the program fills and the user only reads shows its whole text.
    if (auto t = qobject_cast<const QPlainTextEdit*>(w);
        t && t->isReadOnly() && !t->toPlainText().isEmpty()) {
        // A scroll bar with a range means that some text is hidden. The result is then one more
        // than the present height, just enough to be reported: a box 60 high gives 61, which is
        // not its true need.
        const auto* bar = t->verticalScrollBar();
        return bar->maximum() > bar->minimum() ? t->height() + 1 : 0;
    }
    return 0;
}

} // namespace

std::vector<std::string> layoutProblems(const QWidget* area, const std::string& where) {
    std::vector<std::string> out;
    std::vector<const QWidget*> items;
    std::vector<const QWidget*> containers;
    for (QObject* o : area->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isVisibleTo asks whether the widget would show if the area did, so the panel itself need
        // not be on the screen.
        if (!w || w->isWindow() || !w->isVisibleTo(area)) continue;
        if (ui::detail::panelOfWidget(w) != ui::detail::panelOfWidget(area)) continue; // a child panel
        if (w->geometry().isEmpty()) continue;
        // The scroll bar of a graph window hugs the graph's lower edge by design.
        if (qobject_cast<QScrollBar*>(w)) continue;
        (isContainer(w) ? containers : items).push_back(w);
    }
    const QRect inside = area->rect();
    auto say = [&](const std::string& what) { out.push_back(where + ": " + what); };
    for (const QWidget* w : items) {
        if (!inside.contains(w->geometry())) say(describe(w) + " runs past the panel " + describe(area));
        if (int need = neededWidth(w); need > w->width())
            say(describe(w) + " needs " + std::to_string(need) + " pixels of width");
        if (int need = neededHeight(w); need > w->height())
            say(describe(w) + " needs " + std::to_string(need) + " pixels of height");
    }
    // Compares each pair once. Controls that merely touch pass: one at x 0 and one at x 10, both
    // 10 wide, share no pixel. Containers are left out because they overlap their contents.
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (items[i]->geometry().intersects(items[j]->geometry()))
                say(describe(items[i]) + " overlaps " + describe(items[j]));
    for (const QWidget* c : containers) {
        if (!inside.contains(c->geometry())) say(describe(c) + " runs past the panel");
        for (const QWidget* w : items) {
            const QRect r = w->geometry();
            // With a frame covering x 0 to 99, a control from 90 to 109 is reported, while one
            // from 80 to 99 or from 100 on is not, provided it fits vertically.
            if (r.intersects(c->geometry()) && !c->geometry().contains(r))
                say(describe(w) + " straddles the edge of " + describe(c));
        }
    }
    return out;
}

std::vector<std::string> headingProblems(const QWidget* window, const std::string& where) {
    std::vector<std::string> out;
    for (const QHeaderView* header : window->findChildren<QHeaderView*>()) {
        if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(window)) continue;
        const QFontMetrics fm = header->fontMetrics();
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i)) continue;
            QStyleOptionHeader opt;
            opt.initFrom(header);
            opt.state |= QStyle::State_Horizontal;
            opt.orientation = Qt::Horizontal;
            opt.section = i;
            opt.text = header->model()->headerData(i, Qt::Horizontal).toString();
            // Asks the style to leave room for the sort arrow, so a heading also has to fit when
            // its column is the sorted one.
            opt.sortIndicator = QStyleOptionHeader::SortDown;
            opt.rect = QRect(header->sectionViewportPosition(i), 0, header->sectionSize(i), header->height());
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
            const std::string column = "column \"" + text(opt.text) + "\" at " +
                                       std::to_string(opt.rect.x()) + " " + std::to_string(opt.rect.width()) +
                                       " wide";
            if (const int need = fm.horizontalAdvance(opt.text); label.width() < need)
                out.push_back(where + ": " + column + " leaves its heading " + std::to_string(label.width()) +
                              " of the " + std::to_string(need) + " pixels it needs");
            // right() is x + width - 1. In a view 200 wide, a column at 100 may be 100 wide (right
            // 199); at 101 it is reported.
            if (opt.rect.right() >= header->viewport()->width())
                out.push_back(where + ": " + column + " runs past its view, " +
                              std::to_string(header->viewport()->width()) + " wide");
        }
    }
    return out;
}

// Each problem starts on a new indented line, ready to follow a message; an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& line : v)
        s += "\n  " + line;
    return s;
}

} // namespace vk::testing
