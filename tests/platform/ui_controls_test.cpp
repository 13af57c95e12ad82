// Controls: values, items, attributes, run-time creation, registered kinds.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/ui/panel_build.h"
#include "ui_fixture.h"

namespace vk::ui::test {
namespace {

// Loads a fresh panel in each test and drives its controls by panel and control number, then reads
// the result back through the getters or from the Qt widget behind the control. Setters and
// creating calls report failure through their return value, so many checks compare status codes.
// Numbers and indexes carry state from one step to the next: inserting, deleting and discarding
// change what later lines expect, so the steps inside a test cannot be reordered freely.
// Registered kinds are shared by all panels, unlike the rest of the state used here.
TEST_F(UiTest, ValuesOfEveryKindRoundTrip) {
    int p = load(1);
    // Initial values from the resource.
    EXPECT_EQ(stringValue(p, 3), "abc");
    EXPECT_EQ(intValue(p, 4), 5);
    EXPECT_DOUBLE_EQ(doubleValue(p, 5), 2.5);
    // A ring's value is that of its current item, not the index: item 1 holds 20.
    EXPECT_EQ(intValue(p, 6), 20);
    EXPECT_EQ(currentIndex(p, 6), 1);
    EXPECT_EQ(intValue(p, 9), 1);
    EXPECT_EQ(intValue(p, 11), 10);
    EXPECT_EQ(stringValue(p, 14), "Hello");
    EXPECT_EQ(intValue(p, 19), 0xFF0000);

    // Value written and value expected back, kept apart because a control may adjust what it is
    // given.
    struct Case {
        int control;
        Value set;
        Value expect;
    } cases[] = {
        {3, std::string("TCPIP0::192.168.0.10::23::SOCKET"), std::string("TCPIP0::192.168.0.10::23::SOCKET")},
        {4, 7, 7},
        {4, 12, 10}, // clamped to the range
        {5, 0.125, 0.125},
        {6, 30, 30},
        {7, 2, 2},
        {9, 0, 0},
        {10, 1, 1},
        {11, 99000, 99000},
        {13, 1, 1},
        {14, std::string("Ethernet : 192.168.0.10"), std::string("Ethernet : 192.168.0.10")},
        {18, 1, 1},
        {19, 0xFFCC00, 0xFFCC00},
        {20, 40, 40},
    };
    for (const Case& c : cases) {
        // The visit passes the held int, double or string itself to setValue, as a caller would,
        // and not the variant.
        int st = std::visit([&](auto&& v) { return setValue(p, c.control, v); }, c.set);
        EXPECT_EQ(st, kOk) << "control " << c.control;
        // Variants are equal only if they hold the same type, so an int control that gave back 7.0
        // for 7 would fail here.
        EXPECT_EQ(value(p, c.control), c.expect) << "control " << c.control;
    }
    // Wrong types and absent values.
    EXPECT_EQ(setValue(p, 4, "x"), kErrBadValue);
    EXPECT_EQ(setValue(p, 3, 4), kErrBadValue);
    EXPECT_EQ(setValue(p, 6, 25), kErrBadValue) << "no ring item has that value";
    // Control 2 exists but carries no value, which is a different error from the missing control
    // 99 below.
    EXPECT_EQ(setValue(p, 2, 1), kErrNotApplicable);
    EXPECT_EQ(setValue(p, 99, 1), kErrBadControl);
    EXPECT_EQ(setValue(999, 2, 1), kErrBadPanel);
    std::string s;
    EXPECT_EQ(getValue(p, 4, s), kErrBadValue);
    // The plain getter has no status to return, so a missing control reads as 0, just like a real
    // 0.
    EXPECT_EQ(intValue(p, 99), 0);
}

TEST_F(UiTest, RingAndListItems) {
    int p = load(1);
    EXPECT_EQ(itemCount(p, 6), 3);
    // Index -1 appends; the return value is the index of the new item, here 3 after items 0 to 2.
    EXPECT_EQ(insertItem(p, 6, -1, "Recorder", 3), 3);
    // Items of one ring may hold values of different types: this one is a string among ints.
    EXPECT_EQ(insertItem(p, 6, 0, "First", std::string("f")), 0);
    EXPECT_EQ(itemCount(p, 6), 5);
    EXPECT_EQ(itemLabel(p, 6, 4), "Recorder");
    EXPECT_EQ(itemValue(p, 6, 0), Value(std::string("f")));
    // The items now hold "f", 10, 20, 30, 3, so the value 30 has moved from index 2 to 3.
    EXPECT_EQ(indexOfValue(p, 6, 30), 3);
    // The search compares numbers across types: 30.0 finds the int 30.
    EXPECT_EQ(indexOfValue(p, 6, 30.0), 3);
    EXPECT_EQ(indexOfValue(p, 6, 31), -1);
    EXPECT_EQ(intValue(p, 6), 20) << "inserting keeps the current item";
    // Delete from index 3 on, as the import dialog trims its kind ring.
    EXPECT_EQ(deleteItems(p, 6, 3, -1), kOk);
    EXPECT_EQ(itemCount(p, 6), 3);
    EXPECT_EQ(deleteItems(p, 6, 5, 1), kErrIndexOutOfRange);
    setItemLabel(p, 6, 1, "__Alpha");
    EXPECT_EQ(itemLabel(p, 6, 1), "__Alpha");
    // List box: current item, checks, clearing.
    EXPECT_EQ(currentIndex(p, 7), 0);
    setCurrentIndex(p, 7, 2);
    EXPECT_EQ(intValue(p, 7), 2);
    EXPECT_EQ(setItemChecked(p, 7, 1, true), kOk);
    EXPECT_TRUE(isItemChecked(p, 7, 1));
    EXPECT_FALSE(isItemChecked(p, 7, 0));
    clearItems(p, 7);
    EXPECT_EQ(itemCount(p, 7), 0);
    // An emptied list has index -1 and no value at all, rather than a value of 0.
    EXPECT_EQ(currentIndex(p, 7), -1);
    EXPECT_FALSE(value(p, 7).has_value());
    EXPECT_EQ(insertItem(p, 7, -1, "CH1", 1), 0);
    EXPECT_EQ(intValue(p, 7), 1) << "the first item becomes the current one";
    EXPECT_EQ(insertItem(p, 2, -1, "x", 1), kErrNotApplicable);
}

TEST_F(UiTest, TreeItemsNumberedInOrderWithUniqueTags) {
    int p = load(1);
    ASSERT_EQ(itemCount(p, 8), 3);
    EXPECT_EQ(itemTag(p, 8, 0), "traces");
    EXPECT_EQ(itemTag(p, 8, 1), "traces_1");
    EXPECT_EQ(itemTag(p, 8, 2), "traces_2");
    EXPECT_EQ(itemParent(p, 8, 2), 0);
    EXPECT_EQ(itemParent(p, 8, 0), -1);
    // Parent -1 stands for the top level, so the folder goes after the three existing items.
    int setups = insertTreeItem(p, 8, -1, "setups", "setups", 3);
    EXPECT_EQ(setups, 3);
    EXPECT_EQ(insertTreeItem(p, 8, setups, "s.cfg", "setups", 4), 4);
    // A child added to the first folder comes right after its siblings.
    EXPECT_EQ(insertTreeItem(p, 8, 0, "c.trc", "traces", 5), 3);
    // Indexes run through the tree depth first, so the child inserted at 3 pushed this folder from
    // 3 to 4. The number kept in setups is out of date from here on.
    EXPECT_EQ(itemLabel(p, 8, 4), "setups");
    // The tag asked for was "traces", but that one, "traces_1" and "traces_2" are taken, so the
    // next suffix is added.
    EXPECT_EQ(itemTag(p, 8, 3), "traces_3");
    setItemChecked(p, 8, 2, true);
    EXPECT_TRUE(isItemChecked(p, 8, 2));
    setCurrentIndex(p, 8, 5);
    // Index 5 is "s.cfg", which was inserted with the value 4.
    EXPECT_EQ(intValue(p, 8), 4);
    // A count of 1 still removes the whole branch: four of the six items go, and "setups" becomes
    // item 0.
    deleteItems(p, 8, 0, 1); // the first folder and its files
    EXPECT_EQ(itemCount(p, 8), 2);
    EXPECT_EQ(itemLabel(p, 8, 0), "setups");
}

TEST_F(UiTest, CommonAttributes) {
    int p = load(1);
    // Labels keep their "__" shortcut marks; buttons show them as shortcuts.
    EXPECT_EQ(label(p, 18), "__Trace    >>");
    setLabel(p, 18, "__Trace    <<");
    EXPECT_EQ(label(p, 18), "__Trace    <<");
    // Qt marks a shortcut with "&", so only the widget's text is translated; the label reads back
    // as it was set.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(controlWidget(p, 18))->text(), "&Trace    <<");
    setLabel(p, 14, "CH1");
    EXPECT_EQ(stringValue(p, 14), "CH1") << "a text message's label is its text";
    // Visible, dimmed, read-only.
    setVisible(p, 3, false);
    EXPECT_FALSE(isVisible(p, 3));
    setDimmed(p, 4, true);
    EXPECT_TRUE(isDimmed(p, 4));
    EXPECT_FALSE(controlWidget(p, 4)->isEnabled());
    setReadOnly(p, 9, true);
    EXPECT_TRUE(isReadOnly(p, 9));
    // Colours.
    EXPECT_EQ(backgroundColour(p, 14), kTransparent);
    setBackgroundColour(p, 2, 0xFFCC00);
    EXPECT_EQ(backgroundColour(p, 2), 0xFFCC00);
    setBackgroundColour(p, 2, kTransparent);
    EXPECT_EQ(backgroundColour(p, 2), kTransparent);
    setTextColour(p, 14, 0x800080);
    EXPECT_EQ(textColour(p, 14), 0x800080);
    // Geometry.
    EXPECT_EQ(controlRect(p, 11), (Rect{280, 0, 16, 380}));
    setControlWidth(p, 11, 500);
    setControlTop(p, 11, 384);
    EXPECT_EQ(controlRect(p, 11), (Rect{384, 0, 16, 500}));
    // Rect lists top, left, height, width, while QRect takes x, y, width, height, hence the
    // different order of the same four numbers.
    EXPECT_EQ(controlWidget(p, 11)->geometry(), QRect(0, 384, 500, 16));
    setTooltip(p, 15, "comment");
    EXPECT_EQ(tooltip(p, 15), "comment");
    // Ranges, page size, timer interval.
    setRange(p, 11, 0, 50000);
    double lo = 0, hi = 0;
    getRange(p, 11, lo, hi);
    EXPECT_EQ(hi, 50000);
    EXPECT_EQ(pageSize(p, 11), 1000);
    setPageSize(p, 11, 250);
    EXPECT_EQ(pageSize(p, 11), 250);
    EXPECT_DOUBLE_EQ(timerInterval(p, 12), 0.01);
    EXPECT_FALSE(isTimerEnabled(p, 12));
    // A minimum above the maximum is refused.
    EXPECT_EQ(setRange(p, 11, 5, 1), kErrBadValue);
}

// A highlight taken off again (background back to transparent) leaves a ring's field and list and
// a radio button's circle in their standard colours: transparent colours there are drawn black.
TEST_F(UiTest, TransparentBackgroundKeepsTheStandardColoursOfFieldsAndLists) {
    int p = load(1);
    for (int control : {6, 9, 2}) { // ring, binary switch, command button
        QWidget* w = controlWidget(p, control);
        // The palette Qt gives this class of widget is the reference, so the test does not depend
        // on the style or theme in use.
        const QPalette standard = QApplication::palette(w);
        setBackgroundColour(p, control, 0xFFCC00);
        setBackgroundColour(p, control, kTransparent);
        EXPECT_EQ(backgroundColour(p, control), kTransparent);
        for (auto role : {QPalette::Base, QPalette::Button}) {
            EXPECT_EQ(w->palette().color(role), standard.color(role)) << control << " role " << role;
            EXPECT_EQ(w->palette().color(role).alpha(), 255) << control;
        }
    }
    // The list of the ring draws its items on the standard base colour.
    auto* ring = qobject_cast<QComboBox*>(controlWidget(p, 6));
    ASSERT_NE(ring, nullptr);
    // The drop-down list is a widget of its own with its own palette, so checking the ring alone
    // would not cover it.
    EXPECT_EQ(ring->view()->palette().color(QPalette::Base).alpha(), 255);
}

TEST_F(UiTest, PicturesReportMissingAndBadFiles) {
    int p = load(1);
    int h = 0, w = 0;
    // Height comes first and width second, both through references.
    ASSERT_EQ(pictureSize(p, 16, h, w), kOk);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(setPicture(p, 16, folder / "missing.bmp"), kErrFileNotFound);
    // The file exists and has an image suffix but cannot be decoded, which must give another error
    // than a missing file.
    auto junk = write("junk.png", "not an image");
    EXPECT_EQ(setPicture(p, 16, junk), kErrBadImage);
    QImage big(40, 30, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    big.fill(Qt::red);
    big.save(QString::fromStdString((folder / "big.bmp").string()));
    EXPECT_EQ(setPicture(p, 16, folder / "big.bmp"), kOk);
    pictureSize(p, 16, h, w);
    EXPECT_EQ(w, 40);
    // This file has just loaded into control 16, so the refusal comes from the kind of control 3.
    EXPECT_EQ(setPicture(p, 3, folder / "big.bmp"), kErrNotApplicable);
}

TEST_F(UiTest, ControlsCreatedDuplicatedAndDiscardedAtRunTime) {
    int p = load(2);
    ControlDef frame;
    frame.kind = "decoration";
    frame.rect = Rect{3, 3, 85, 164};
    frame.background = kTransparent;
    int f = newControl(p, frame);
    EXPECT_EQ(f, 4) << "the next free id";
    int t = newControl(p, "text", "1: 500.0 mV", 16, 5);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(stringValue(p, t), "1: 500.0 mV");
    EXPECT_EQ(controlRect(p, t).top, 16);
    ControlDef ref;
    ref.kind = "numeric";
    ref.label = "Ref";
    ref.labelPosition = LabelPosition::Left;
    ref.min = 1;
    ref.max = 4;
    ref.value = 1;
    ref.rect = Rect{94, 120, 0, 25};
    int r = newControl(p, ref);
    setValue(p, r, 9);
    // The 9 was clamped to the maximum of 4 set in the definition.
    EXPECT_EQ(intValue(p, r), 4);
    // A copy of control 2 with an empty label, its callback included.
    setBackgroundColour(p, 2, 0xFFCC00);
    int copy = duplicateControl(p, 2, p, "", 18, 152);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(label(p, copy), "");
    // The copy takes the colour set at run time just above, so it reflects the control's present
    // state.
    EXPECT_EQ(backgroundColour(p, copy), 0xFFCC00);
    EXPECT_EQ(controlRect(p, copy).top, 18);
    raiseControlEvent(p, copy, Event::Commit);
    ASSERT_EQ(controlEvents.events.size(), 1u);
    // The copied callback is called with the copy's own number, not with 2.
    EXPECT_EQ(controlEvents.events[0].control, copy);
    EXPECT_EQ(discardControl(p, t), kOk);
    EXPECT_FALSE(isControl(p, t));
    EXPECT_EQ(discardControl(p, t), kErrBadControl);
    // The frame, text, numeric and copy took 4 to 7, so the next number is 8 although 5 is free.
    EXPECT_EQ(newControl(p, "text", "again", 0, 0), 8) << "id 5 is not reused";
    // Number and error share the return value, which is why callers test for a result above 0.
    EXPECT_EQ(newControl(p, "no-such-kind", "", 0, 0), kErrBadResource);
}

// A ring that shows only its arrows: no field to read, the arrows step through the items and
// commit the new value; a step past either end does nothing.
TEST_F(UiTest, RingOfArrowsStepsThroughItsItems) {
    int p = load(2);
    ControlDef twin;
    twin.kind = "ring";
    twin.arrowsOnly = true;
    twin.callback = "Ctl";
    twin.rect = Rect{30, 148, 22, 16};
    // The values run against the indexes, so a step down the list lowers the value and the two
    // cannot be mixed up.
    for (const int v : {3, 2, 1}) {
        ItemDef item;
        item.value = v;
        twin.items.push_back(item);
    }
    const int r = newControl(p, twin);
    ASSERT_GT(r, 0);
    EXPECT_EQ(controlWidget(p, r)->findChildren<QComboBox*>().size(), 1u);
    // The combo box is still there, only hidden.
    EXPECT_TRUE(controlWidget(p, r)->findChildren<QComboBox*>().front()->isHidden());
    const auto arrows = controlWidget(p, r)->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    setValue(p, r, 2);
    arrows[1]->click(); // down: the next item
    EXPECT_EQ(intValue(p, r), 1);
    ASSERT_FALSE(controlEvents.events.empty());
    EXPECT_EQ(controlEvents.events.back().event, Event::Commit);
    // The count shows that a step past the end raises no event, which the unchanged value alone
    // would not prove.
    const auto before = controlEvents.events.size();
    arrows[1]->click(); // already the last item
    EXPECT_EQ(intValue(p, r), 1);
    EXPECT_EQ(controlEvents.events.size(), before);
    arrows[0]->click();
    arrows[0]->click();
    // Two steps up from index 2 reach index 0, which holds 3.
    EXPECT_EQ(intValue(p, r), 3);
    EXPECT_TRUE(detail::snapshotControl(p, r).arrowsOnly);
}

TEST_F(UiTest, RegisteredKindReplacesThePlaceholder) {
    int before = load(1);
    QWidget* placeholder = controlWidget(before, 17);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(qobject_cast<QSlider*>(placeholder));
    // The first function builds the widget and the second carries its state over when a panel is
    // duplicated. The static casts hold only while both widgets were built by this same factory.
    registerControlKind(
        "graph", [](QWidget* parent) { return new QSlider(parent); },
        [](const QWidget* from, QWidget* to) {
            static_cast<QSlider*>(to)->setValue(static_cast<const QSlider*>(from)->value());
        });
    // The panel is loaded again because the first load ran before the kind was registered and got
    // the placeholder.
    int p = load(1);
    auto* g = qobject_cast<QSlider*>(controlWidget(p, 17));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->parentWidget(), panelWidget(p));
    EXPECT_EQ(controlRect(p, 17), (Rect{10, 320, 60, 100}));
    // 42 differs from a new slider's 0, so it can reach the duplicate only through the copier.
    g->setValue(42);
    int copy = duplicatePanel(0, p, "copy");
    EXPECT_EQ(qobject_cast<QSlider*>(controlWidget(copy, 17))->value(), 42) << "the copier ran";
    // The graph raises its own events through the façade.
    EXPECT_EQ(raiseControlEvent(p, 17, Event::ValueChanged, 1, 2), 0);
    ASSERT_EQ(controlEvents.events.size(), 1u);
    EXPECT_EQ(controlEvents.events[0].d2, 2);
    // The registration belongs to no panel and is taken back here; left in place, later loads
    // would build control 17 as a slider.
    registerControlKind("graph", nullptr);
}

} // namespace
} // namespace vk::ui::test
