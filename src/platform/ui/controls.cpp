/*
 * Addresses controls by panel and control number and forwards each request to the control's
 * implementation object. Every call looks the control up again in the shared Table, so nothing
 * found is kept between calls. Setters mostly go through with(), which turns a failed lookup into
 * a status, while plain getters fall back to an empty, zero or false result. Tab pages, callbacks,
 * creation and removal work on the Table's panel and control records themselves. Removal takes a
 * control's page panels and its table entry away before its widgets.
 */
#include "platform/ui/controls.h"

#include <QApplication>
#include <QTabWidget>
#include <cmath>

#include "platform/ui/control_impl.h"
#include "platform/ui/core.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/panel_build.h"
#include "platform/ui/panel_widgets.h"

namespace vk::ui {

using namespace detail;

namespace {

// The control's implementation, or null.
ControlImpl* impl(int panel, int control) {
    // The result is a bare pointer that carries no ownership, so use it within the call that
    // looked it up and don't store it.
    auto c = Table::get().control(panel, control);
    return c ? c->impl.get() : nullptr;
}

// Meant for use after a lookup has failed: if the panel is known, the control number must be at
// fault, otherwise the panel is.
int status(int panel) {
    return Table::get().panel(panel) ? kErrBadControl : kErrBadPanel;
}

// Runs f on the control's implementation, or answers the lookup status.
template <class F> int with(int panel, int control, F f) {
    ControlImpl* c = impl(panel, control);
    // A control without a body counts as missing here, so f may use c.body() without a check of
    // its own, as setActiveControl does.
    if (!c || !c->body()) return status(panel);
    return f(*c);
}

QTabWidget* tabs(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c ? qobject_cast<QTabWidget*>(c->body()) : nullptr;
}

// Removes depth first, children before their parent: if panel 1 holds 2 and 2 holds 3, the
// removals run 3, 2, 1. Each panel's popup is dropped while the panel is still in the table.
void forgetPanel(int handle) {
    auto& t = Table::get();
    for (int child : t.childrenOf(handle))
        forgetPanel(child);
    dropPopup(handle);
    t.remove(handle);
}

} // namespace

// Asks only for an implementation, not for a body, so this can be true for a control on which
// with() still answers kErrBadControl.
bool isControl(int panel, int control) {
    return impl(panel, control) != nullptr;
}

std::string controlKind(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c ? c->kind() : std::string();
}

int setValue(int panel, int control, int v) {
    return with(panel, control, [&](ControlImpl& c) { return c.setValue(Value(v)); });
}
int setValue(int panel, int control, double v) {
    return with(panel, control, [&](ControlImpl& c) { return c.setValue(Value(v)); });
}
int setValue(int panel, int control, const std::string& v) {
    return with(panel, control, [&](ControlImpl& c) { return c.setValue(Value(v)); });
}
// v must not be null, because a std::string can't be built from a null pointer.
int setValue(int panel, int control, const char* v) {
    return setValue(panel, control, std::string(v));
}

// An empty result covers a missing control, one without a body and one that has no value; getValue
// tells these cases apart by status.
std::optional<Value> value(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    if (!c || !c->body()) return std::nullopt;
    return c->value();
}

namespace {
// Shared by the int and double forms of getValue. out is written only on success, so on any error
// the caller's variable keeps what it held.
template <class T> int getNumber(int panel, int control, T& out) {
    ControlImpl* c = impl(panel, control);
    if (!c || !c->body()) return status(panel);
    auto v = c->value();
    if (!v) return kErrNotApplicable;
    // Either number type converts to the other. A double read as int is rounded, halves away from
    // zero: 2.5 gives 3 and -2.5 gives -3. An int 7 read as double gives 7.0. A value that holds
    // no number ends in kErrBadValue.
    if (auto p = std::get_if<int>(&*v))
        out = static_cast<T>(*p);
    else if (auto d = std::get_if<double>(&*v))
        out = std::is_same_v<T, int> ? static_cast<T>(std::lround(*d)) : static_cast<T>(*d);
    else
        return kErrBadValue;
    return kOk;
}
} // namespace

int getValue(int panel, int control, int& out) {
    return getNumber(panel, control, out);
}
int getValue(int panel, int control, double& out) {
    return getNumber(panel, control, out);
}

int getValue(int panel, int control, std::string& out) {
    ControlImpl* c = impl(panel, control);
    if (!c || !c->body()) return status(panel);
    auto v = c->value();
    if (!v) return kErrNotApplicable;
    // Numbers are not turned into text: a control whose value is an int or a double answers
    // kErrBadValue.
    auto s = std::get_if<std::string>(&*v);
    if (!s) return kErrBadValue;
    out = *s;
    return kOk;
}

// An error reads as 0, the same as a real zero; call getValue where the difference matters.
int intValue(int panel, int control) {
    int v = 0;
    return getValue(panel, control, v) == kOk ? v : 0;
}

double doubleValue(int panel, int control) {
    double v = 0;
    return getValue(panel, control, v) == kOk ? v : 0.0;
}

std::string stringValue(int panel, int control) {
    std::string v;
    return getValue(panel, control, v) == kOk ? v : std::string();
}

int setLabel(int panel, int control, const std::string& text) {
    return with(panel, control, [&](ControlImpl& c) { return c.setLabel(text); });
}
std::string label(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() ? c->label() : std::string();
}

int setVisible(int panel, int control, bool v) {
    // The comma runs the setter first and then makes kOk the lambda's result, so once the control
    // is found this reports success.
    return with(panel, control, [&](ControlImpl& c) { return c.setVisible(v), kOk; });
}
bool isVisible(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() && c->visible();
}

int setDimmed(int panel, int control, bool d) {
    return with(panel, control, [&](ControlImpl& c) { return c.setDimmed(d), kOk; });
}
bool isDimmed(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() && c->dimmed();
}

int setReadOnly(int panel, int control, bool r) {
    return with(panel, control, [&](ControlImpl& c) { return c.setReadOnly(r); });
}
bool isReadOnly(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() && c->readOnly();
}

int setTextColour(int panel, int control, Colour col) {
    return with(panel, control, [&](ControlImpl& c) { return c.setTextColour(col); });
}
Colour textColour(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() ? c->textColour() : 0;
}

int setBackgroundColour(int panel, int control, Colour col) {
    return with(panel, control, [&](ControlImpl& c) { return c.setBackground(col); });
}
Colour backgroundColour(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() ? c->background() : 0;
}

int setTooltip(int panel, int control, const std::string& text) {
    return with(panel, control, [&](ControlImpl& c) { return c.setTooltip(text); });
}
std::string tooltip(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() ? c->tooltip() : std::string();
}

Rect controlRect(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->body() ? c->rect() : Rect{};
}

int setControlRect(int panel, int control, const Rect& r) {
    // Tested before the lookup, so a negative size gives kErrBadValue even for an unknown control.
    // Zero sizes and negative positions pass.
    if (r.height < 0 || r.width < 0) return kErrBadValue;
    return with(panel, control, [&](ControlImpl& c) { return c.setRect(r), kOk; });
}

namespace {
// Reads the whole rectangle, lets change alter one field and writes it all back, so the other
// three keep their values. A missing control starts from an empty Rect, and setControlRect then
// reports the lookup error.
template <class F> int changeRect(int panel, int control, F change) {
    Rect r = controlRect(panel, control);
    change(r);
    return setControlRect(panel, control, r);
}
} // namespace

int setControlTop(int panel, int control, int top) {
    return changeRect(panel, control, [&](Rect& r) { r.top = top; });
}
int setControlLeft(int panel, int control, int left) {
    return changeRect(panel, control, [&](Rect& r) { r.left = left; });
}
int setControlHeight(int panel, int control, int height) {
    return changeRect(panel, control, [&](Rect& r) { r.height = height; });
}
int setControlWidth(int panel, int control, int width) {
    return changeRect(panel, control, [&](Rect& r) { r.width = width; });
}

int activeControl(int panel) {
    auto p = Table::get().panel(panel);
    if (!p) return kErrBadPanel;
    // Focus is application-wide, so the widget found may belong to another panel; then no control
    // below matches and the answer is 0.
    QWidget* f = QApplication::focusWidget();
    if (!f) return 0;
    for (auto& [id, c] : p->controls) {
        QWidget* b = c->impl->body();
        // Focus often sits on an inner widget, such as the line edit inside a spin box, so
        // ancestors count too. isAncestorOf is false for the widget itself, which is why equality
        // is tested separately.
        if (b && (b == f || b->isAncestorOf(f))) return id;
    }
    return 0;
}

int setActiveControl(int panel, int control) {
    return with(panel, control, [&](ControlImpl& c) {
        c.body()->setFocus(Qt::OtherFocusReason);
        return kOk;
    });
}

int insertItem(int panel, int control, int index, const std::string& text, const Value& v) {
    // p may be null here, but the lambda that reads p->folder runs only after the control has been
    // found under the same panel.
    auto p = Table::get().panel(panel);
    return with(panel, control, [&](ControlImpl& c) {
        ItemDef item;
        item.label = text;
        item.value = v;
        int n = c.itemCount();
        // A negative count is a status from the implementation and is passed on unchanged.
        if (n < 0) return n;
        // index may equal the count, which is the place after the last item: with 3 items, 0 to 3
        // pass and 4 is refused. Negative values are left to the implementation. The cast keeps
        // every return of the lambda an int, since its deduced type must be the same throughout.
        if (index > n) return static_cast<int>(kErrIndexOutOfRange);
        int at = c.insertItem(index, item, p->folder);
        // The first item put into an empty list becomes the current one; later insertions don't
        // touch the selection here. n was read before the insertion, so it still tells whether the
        // list was empty.
        if (at >= 0 && n == 0) c.setCurrentIndex(0);
        return at;
    });
}

int insertTreeItem(int panel, int control, int parentIndex, const std::string& text, const std::string& tag,
                   const Value& v) {
    return with(panel, control, [&](ControlImpl& c) {
        if (c.kind() != "tree") return static_cast<int>(kErrNotApplicable);
        ItemDef item;
        item.label = text;
        item.tag = tag;
        item.value = v;
        item.parent = parentIndex;
        int n = c.itemCount();
        // No position can be requested: the index is passed as -1, and item.parent is what tells
        // the implementation where the item belongs. The folder is left empty.
        int at = c.insertItem(-1, item, {});
        if (at >= 0 && n == 0) c.setCurrentIndex(0);
        return at;
    });
}

int deleteItems(int panel, int control, int index, int count) {
    return with(panel, control, [&](ControlImpl& c) { return c.deleteItems(index, count); });
}

int clearItems(int panel, int control) {
    // Depends on the implementation taking a count of -1 from index 0 as all items.
    return deleteItems(panel, control, 0, -1);
}

int itemCount(int panel, int control) {
    return with(panel, control, [&](ControlImpl& c) { return c.itemCount(); });
}

int currentIndex(int panel, int control) {
    return with(panel, control, [&](ControlImpl& c) { return c.currentIndex(); });
}

int setCurrentIndex(int panel, int control, int index) {
    return with(panel, control, [&](ControlImpl& c) { return c.setCurrentIndex(index); });
}

std::string itemLabel(int panel, int control, int index) {
    std::string s;
    // The status is dropped, so a missing control simply leaves s empty.
    if (ControlImpl* c = impl(panel, control)) c->itemLabel(index, s);
    return s;
}

int setItemLabel(int panel, int control, int index, const std::string& text) {
    return with(panel, control, [&](ControlImpl& c) { return c.setItemLabel(index, text); });
}

std::optional<Value> itemValue(int panel, int control, int index) {
    Value v;
    ControlImpl* c = impl(panel, control);
    // v is handed out only when the implementation reports kOk, so a default-made Value never
    // passes for an item's own.
    if (!c || c->itemValue(index, v) != kOk) return std::nullopt;
    return v;
}

int indexOfValue(int panel, int control, const Value& v) {
    ControlImpl* c = impl(panel, control);
    return c ? c->indexOfValue(v) : -1;
}

bool isItemChecked(int panel, int control, int index) {
    bool on = false;
    ControlImpl* c = impl(panel, control);
    // Both the status and the flag must hold, so an unknown control or a failed query reads as
    // unchecked.
    return c && c->itemChecked(index, on) == kOk && on;
}

int setItemChecked(int panel, int control, int index, bool checked) {
    return with(panel, control, [&](ControlImpl& c) { return c.setItemChecked(index, checked); });
}

std::string itemTag(int panel, int control, int index) {
    std::string s;
    if (ControlImpl* c = impl(panel, control)) c->itemTag(index, s);
    return s;
}

int itemParent(int panel, int control, int index) {
    return with(panel, control, [&](ControlImpl& c) { return c.itemParent(index); });
}

int tabPageCount(int panel, int control) {
    auto c = Table::get().control(panel, control);
    if (!c) return status(panel);
    // The page functions here rely on the record's kind and page list, so they need no widget.
    if (c->kind != "tab") return kErrNotApplicable;
    return static_cast<int>(c->pages.size());
}

int tabPagePanel(int panel, int control, int index) {
    auto c = Table::get().control(panel, control);
    if (!c) return status(panel);
    if (c->kind != "tab") return kErrNotApplicable;
    // The size is cast to int to keep the comparison signed. With 3 pages, 0 to 2 are accepted.
    if (index < 0 || index >= static_cast<int>(c->pages.size())) return kErrIndexOutOfRange;
    return c->pages[index];
}

int activeTabPage(int panel, int control) {
    QTabWidget* t = tabs(panel, control);
    // Qt gives -1 as the current index of a tab widget that has no pages.
    return t ? t->currentIndex() : status(panel);
}

int setActiveTabPage(int panel, int control, int index) {
    // Separates a control that exists but is no tab widget, kErrNotApplicable, from one that can't
    // be found. The index itself is not checked here: it goes on as the control's value, and the
    // implementation answers for it.
    if (!tabs(panel, control)) return impl(panel, control) ? kErrNotApplicable : status(panel);
    return setValue(panel, control, index);
}

int setRange(int panel, int control, double min, double max) {
    // Written as a negation so that NaN is refused too, since every comparison with NaN is false.
    // Equal limits such as 5 and 5 pass.
    if (!(min <= max)) return kErrBadValue;
    return with(panel, control, [&](ControlImpl& c) { return c.setRange(min, max); });
}

int getRange(int panel, int control, double& min, double& max) {
    return with(panel, control, [&](ControlImpl& c) { return c.range(min, max); });
}

int setPageSize(int panel, int control, int page) {
    if (page < 0) return kErrBadValue;
    return with(panel, control, [&](ControlImpl& c) { return c.setPageSize(page); });
}

int pageSize(int panel, int control) {
    return with(panel, control, [&](ControlImpl& c) { return c.pageSize(); });
}

int setTimerInterval(int panel, int control, double seconds) {
    return with(panel, control, [&](ControlImpl& c) { return c.setInterval(seconds); });
}

double timerInterval(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c ? c->interval() : 0.0;
}

int setTimerEnabled(int panel, int control, bool on) {
    return with(panel, control, [&](ControlImpl& c) { return c.setEnabled(on); });
}

bool isTimerEnabled(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c && c->enabled();
}

int setPicture(int panel, int control, const std::filesystem::path& file) {
    return with(panel, control, [&](ControlImpl& c) { return c.setPicture(file); });
}

int pictureSize(int panel, int control, int& height, int& width) {
    return with(panel, control, [&](ControlImpl& c) { return c.pictureSize(height, width); });
}

int setPictureScaled(int panel, int control, bool scaled) {
    return with(panel, control, [&](ControlImpl& c) { return c.setScalePicture(scaled); });
}

int setOnOffTexts(int panel, int control, const std::string& offText, const std::string& onText) {
    return with(panel, control, [&](ControlImpl& c) { return c.setOnOffTexts(offText, onText); });
}

int setMovable(int panel, int control, Movable m) {
    return with(panel, control, [&](ControlImpl& c) { return c.setMovable(m), kOk; });
}

int setControlCallback(int panel, int control, const std::string& name) {
    auto c = Table::get().control(panel, control);
    if (!c) return status(panel);
    // The whole slot is replaced, so setting a name clears a function set earlier, and the other
    // overload clears the name in the same way. At most one of the two is filled.
    c->callback = CallbackSlot{name, {}};
    return kOk;
}

int setControlCallback(int panel, int control, Callback fn) {
    auto c = Table::get().control(panel, control);
    if (!c) return status(panel);
    c->callback = CallbackSlot{{}, std::move(fn)};
    return kOk;
}

int newControl(int panel, const ControlDef& def) {
    auto p = Table::get().panel(panel);
    if (!p) return kErrBadPanel;
    ControlDef d = def;
    // A requested number is kept only if it is at least 1 and still free on this panel. With
    // controls 1 and 2 present and nextControlId at 3, asking for 2 yields 3, while asking for 7
    // yields 7.
    if (d.number < 1 || p->controls.count(d.number)) d.number = p->nextControlId;
    return addControl(p, d);
}

int newControl(int panel, const std::string& kind, const std::string& text, int top, int left) {
    ControlDef d;
    d.kind = kind;
    d.label = text;
    d.rect.top = top;
    d.rect.left = left;
    return newControl(panel, d);
}

int duplicateControl(int panel, int control, int destPanel, const std::string& text, int top, int left) {
    auto src = Table::get().control(panel, control);
    if (!src) return status(panel);
    auto dest = Table::get().panel(destPanel);
    if (!dest) return kErrBadPanel;
    ControlDef d = snapshotControl(panel, control);
    // Zero is below the lowest valid number, so newControl picks a fresh one on the destination
    // panel instead of reusing the source's.
    d.number = 0;
    d.label = text;
    d.rect.top = top;
    d.rect.left = left;
    // A text message shows its label: the copy shows the new one.
    if (d.kind == "text") d.value.reset();
    int id = newControl(destPanel, d);
    // The callback is copied from the source's record once the new control has a record to hold
    // it. If creation failed, id carries the status and there is nothing to copy to.
    if (id > 0) {
        auto c = Table::get().control(destPanel, id);
        c->callback = src->callback;
    }
    return id;
}

int discardControl(int panel, int control) {
    auto p = Table::get().panel(panel);
    if (!p) return kErrBadPanel;
    auto it = p->controls.find(control);
    if (it == p->controls.end()) return kErrBadControl;
    // Taken before the erase below, which invalidates the iterator; the pages and the widgets are
    // still reached through c.
    auto c = it->second;
    for (int page : c->pages)
        forgetPanel(page);
    // The entry goes before the widgets, so a lookup made while they are being torn down already
    // finds no such control. quiet stays in scope until the return and so covers discardWidgets.
    p->controls.erase(it);
    QuietFocus quiet;
    c->impl->discardWidgets();
    return kOk;
}

// Gives access to the control's own widget, which the caller only borrows. Null means either no
// such control or one without a body.
QWidget* controlWidget(int panel, int control) {
    ControlImpl* c = impl(panel, control);
    return c ? c->body() : nullptr;
}

int raiseControlEvent(int panel, int control, Event event, int data1, int data2) {
    // Checked first so that an unknown control yields a lookup status and dispatchControl is not
    // called for it.
    if (!impl(panel, control)) return status(panel);
    return dispatchControl(panel, control, event, data1, data2);
}

} // namespace vk::ui
