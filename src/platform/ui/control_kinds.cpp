// The control kinds: each class maps the façade's operations onto one Qt widget.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <map>

#include "platform/ui/control_impl.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/prompter.h"
#include "platform/ui/qt_colour.h"
#include "platform/ui/registry_internal.h"

namespace vk::ui::detail {

namespace {

// Accepts int or double and leaves out untouched when it returns false, as it does for a string. A
// double is rounded to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
// -3.
bool toInt(const Value& v, int& out) {
    if (auto p = std::get_if<int>(&v)) return out = *p, true;
    if (auto p = std::get_if<double>(&v)) {
        // NaN, infinities and magnitudes beyond int's maximum must be refused before the cast
        // below, whose result would otherwise be undefined. 2147483647.0 still passes;
        // 2147483648.0 does not.
        if (!std::isfinite(*p) || std::fabs(*p) > 2147483647.0) return false;
        return out = static_cast<int>(std::lround(*p)), true;
    }
    return false;
}

bool toDouble(const Value& v, double& out) {
    if (auto p = std::get_if<int>(&v)) return out = *p, true;
    if (auto p = std::get_if<double>(&v)) return out = *p, true;
    return false;
}

// Keeps the held type inside the QVariant, since fromVariant decides by that type when it turns
// the item data back into a Value. A value that is neither int nor double must hold a string here,
// as std::get throws otherwise.
QVariant toVariant(const Value& v) {
    if (auto p = std::get_if<int>(&v)) return QVariant(*p);
    if (auto p = std::get_if<double>(&v)) return QVariant(*p);
    return QVariant(QString::fromStdString(std::get<std::string>(v)));
}

// The inverse of toVariant for its three types. Any other content, including an invalid QVariant
// from an item that never got data, comes back as the int 0.
Value fromVariant(const QVariant& q) {
    switch (q.typeId()) {
    case QMetaType::Int:
        return q.toInt();
    case QMetaType::Double:
        return q.toDouble();
    case QMetaType::QString:
        return q.toString().toStdString();
    default:
        return 0;
    }
}

// An absolute file, or any file when folder is empty, is used as given; otherwise it is taken
// relative to folder, so "a.png" in "/panels" gives "/panels/a.png".
std::filesystem::path resolve(const std::filesystem::path& folder, const std::string& file) {
    std::filesystem::path p(file);
    return p.is_absolute() || folder.empty() ? p : folder / p;
}

// Writes out only on success, so a caller's pixmap survives a failed load. The error_code overload
// keeps the file check from throwing: a path that cannot be examined counts as not found, while a
// file that exists but does not decode gives kErrBadImage.
int loadPixmap(const std::filesystem::path& file, QPixmap& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return kErrFileNotFound;
    QImageReader reader(QString::fromStdString(file.string()));
    QImage img = reader.read();
    if (img.isNull()) return kErrBadImage;
    out = QPixmap::fromImage(img);
    return kOk;
}

// With a count of 0 every index fails, which also covers the -1 that Qt reports for "no current
// item".
bool checkIndex(int index, int count) {
    return index >= 0 && index < count;
}

// ---------------------------------------------------------------------------------------------
class TextMessage : public ControlImpl {
public:
    TextMessage(const ControlDef& d, QWidget* parent, int panel)
        : ControlImpl(d, panel), fontPixels_(d.fontPixels), fitWidth_(d.fitWidth) {
        auto* l = new QLabel(parent);
        // Plain text stops QLabel from detecting markup, so a label containing "<b>" shows those
        // characters as they are.
        l->setTextFormat(Qt::PlainText);
        if (fontPixels_ > 0) {
            QFont f = l->font();
            f.setPixelSize(fontPixels_);
            l->setFont(f);
        }
        // QFont::pixelSize() is -1 for a font that was set in points, so the real pixel height is
        // taken from QFontInfo. fitFont counts down from this number.
        startPixels_ = fontPixels_ > 0 ? fontPixels_ : QFontInfo(l->font()).pixelSize();
        // A width of 0 in the definition means the label takes its size from its text, again after
        // each setLabel.
        autoSize_ = d.rect.width == 0;
        body_ = l;
    }
    // The order matters: fitFont measures the text now in the label, and adjustSize depends on the
    // font that fitFont picks.
    int setLabel(const std::string& text) override {
        ControlImpl::setLabel(text);
        static_cast<QLabel*>(body_.data())->setText(plainText(text));
        fitFont();
        if (autoSize_) body_->adjustSize();
        return kOk;
    }
    // Saves the font size that was asked for, not the one fitFont settled on, so a control made
    // again from the definition starts its fitting from the same size.
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.fontPixels = fontPixels_;
        d.fitWidth = fitWidth_;
    }
    // A text message's value is its label, so this goes through setLabel and gets the same fitting
    // and resizing. Numbers are refused, not formatted.
    int setValue(const Value& v) override {
        auto s = std::get_if<std::string>(&v);
        if (!s) return kErrBadValue;
        return setLabel(*s);
    }
    std::optional<Value> value() const override { return label(); }

protected:
    bool labelInside() const override { return true; }
    // The largest font, from the control's own size down to kFitMinPixels, whose lines fit fitWidth_.
    void fitFont() {
        // Zero or less switches fitting off, and the font stays as the constructor left it.
        if (fitWidth_ <= 0) return;
        auto* l = static_cast<QLabel*>(body_.data());
        QFont f = l->font();
        const QStringList lines = l->text().split('\n');
        // Starts from startPixels_ each time, not from the current font, so that a text which was
        // shrunk grows back when a shorter one replaces it.
        for (int px = startPixels_;; --px) {
            f.setPixelSize(px);
            const QFontMetrics fm(f);
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, fm.horizontalAdvance(line));
            // Stops at the first size that fits, or at the floor even if the text is still too
            // wide. With fitWidth_ 100 and widest lines of 110, 101 and 92 pixels at sizes 12, 11
            // and 10, size 10 is used, provided the floor is not above it. A start size already at
            // or below the floor is kept.
            if (widest <= fitWidth_ || px <= kFitMinPixels) break;
        }
        l->setFont(f);
    }
    bool autoSize_ = false;
    // The size given in the definition; 0 means the widget's own font size.
    int fontPixels_ = 0;
    int fitWidth_ = 0;
    int startPixels_ = 0;
};

// A one-line text field. It raises ValueChanged for each edit by the user and Commit once the edit
// is finished and has really changed the text.
class StringControl : public ControlImpl {
public:
    StringControl(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* e = new QLineEdit(parent);
        if (d.maxLength > 0) e->setMaxLength(d.maxLength);
        body_ = e;
        // textEdited reports only the user's typing, whereas textChanged would also report
        // setText.
        QObject::connect(e, &QLineEdit::textEdited, e, [this] { raise(Event::ValueChanged); });
        // Qt emits editingFinished on Return and again when the focus leaves, so the last
        // committed text is kept in the vkCommitted property and an unchanged text raises nothing.
        // Typing "abc", pressing Return and then tabbing away gives one Commit. The property is
        // set before raise, so a handler that moves the focus does not cause a second one.
        QObject::connect(e, &QLineEdit::editingFinished, e, [this, e] {
            if (e->property("vkCommitted").toString() == e->text()) return;
            e->setProperty("vkCommitted", e->text());
            raise(Event::Commit);
        });
    }
    int setValue(const Value& v) override {
        auto s = std::get_if<std::string>(&v);
        if (!s) return kErrBadValue;
        auto* e = static_cast<QLineEdit*>(body_.data());
        QSignalBlocker block(e);
        e->setText(QString::fromStdString(*s));
        // Text set by the program counts as already committed, so merely visiting the field
        // afterwards raises no Commit. It is read back from the widget because a maximum length
        // may have cut it short.
        e->setProperty("vkCommitted", e->text());
        return kOk;
    }
    std::optional<Value> value() const override {
        return static_cast<QLineEdit*>(body_.data())->text().toStdString();
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.maxLength = static_cast<QLineEdit*>(body_.data())->maxLength();
        // 32767 is QLineEdit's own default limit. It is turned back into 0, which the constructor
        // reads as "no limit given".
        if (d.maxLength == 32767) d.maxLength = 0;
    }
};

// A multi-line text field. It raises ValueChanged only; there is no Commit, as QPlainTextEdit has
// no signal for a finished edit.
class TextBox : public ControlImpl {
public:
    TextBox(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* t = new QPlainTextEdit(parent);
        body_ = t;
        QObject::connect(t, &QPlainTextEdit::textChanged, t, [this] { raise(Event::ValueChanged); });
    }
    int setValue(const Value& v) override {
        auto s = std::get_if<std::string>(&v);
        if (!s) return kErrBadValue;
        auto* t = static_cast<QPlainTextEdit*>(body_.data());
        // textChanged fires for changes made by the program too, so without the blocker setValue
        // would raise ValueChanged.
        QSignalBlocker block(t);
        t->setPlainText(QString::fromStdString(*s));
        return kOk;
    }
    std::optional<Value> value() const override {
        return static_cast<QPlainTextEdit*>(body_.data())->toPlainText().toStdString();
    }
};

// Controls over a widget with a value range: spin boxes, scroll bar, progress bar.
template <class W, class T> class Ranged : public ControlImpl {
public:
    using ControlImpl::ControlImpl;
    // An unchecked cast: a derived constructor must put a W, and nothing else, into body_ before
    // any method here is called.
    W* widget() const { return static_cast<W*>(body_.data()); }
    // The conversion follows T: a value of 2.6 is stored as 3 in an integer control and as 2.6 in
    // a real one. Limits are left to the widget, and the result is kOk either way: spin boxes and
    // scroll bars clamp, so 150 in a range of 0 to 100 becomes 100, while QProgressBar ignores a
    // value outside its range.
    int setValue(const Value& v) override {
        T x{};
        bool ok = false;
        if constexpr (std::is_same_v<T, double>)
            ok = toDouble(v, x);
        else
            ok = toInt(v, x);
        if (!ok) return kErrBadValue;
        // Only the user's changes raise events; a value set by the program stays silent.
        QSignalBlocker block(widget());
        widget()->setValue(x);
        return kOk;
    }
    std::optional<Value> value() const override { return widget()->value(); }
    // For integer widgets the limits are cut toward zero, so 2.7 becomes 2. Narrowing the range
    // can move the current value, and the blocker keeps that from being reported as a user's
    // change.
    int setRange(double min, double max) override {
        QSignalBlocker block(widget());
        widget()->setRange(static_cast<T>(min), static_cast<T>(max));
        return kOk;
    }
    int range(double& min, double& max) const override {
        min = widget()->minimum();
        max = widget()->maximum();
        return kOk;
    }
    // Writes both limits even when the definition left them out, so a captured definition holds
    // the defaults in explicit form.
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.min = widget()->minimum();
        d.max = widget()->maximum();
    }
};

// Integer (QSpinBox) and real (QDoubleSpinBox) numeric controls. They show and read their numbers
// in the C locale, as every text the programs format: "0.001", never "0,001", whatever the desktop's
// locale (the C locale shows no group separator). A real one also reads a typed comma as the decimal
// mark (decimal_spin_box.h).
template <class Spin>
class Numeric : public Ranged<Spin, std::conditional_t<std::is_same_v<Spin, QDoubleSpinBox>, double, int>> {
    // Chooses between the integer and the real variant at compile time; QSpinBox has no
    // decimals(), so code for the real one must sit behind if constexpr.
    static constexpr bool kReal = std::is_same_v<Spin, QDoubleSpinBox>;
    using T = std::conditional_t<kReal, double, int>;
    using Base = Ranged<Spin, T>;

public:
    Numeric(const ControlDef& d, QWidget* parent, int panel) : Base(d, panel) {
        Spin* s = nullptr;
        if constexpr (kReal)
            s = new DecimalSpinBox(parent);
        else
            s = new Spin(parent);
        s->setLocale(QLocale::c());
        // Without this, typing 123 would report 1, 12 and 123. With tracking off, the typed number
        // arrives once, on Return or when the focus leaves.
        s->setKeyboardTracking(false);
        if constexpr (kReal) {
            s->setDecimals(d.precision);
            // Qt's default range is 0 to 99.99, so limits left out of the definition have to be
            // replaced with wide ones, or ordinary values would be clamped.
            s->setRange(d.min ? *d.min : -1e300, d.max ? *d.max : 1e300);
            s->setSingleStep(d.step ? *d.step : 1.0);
        } else {
            // As for real controls, a missing limit opens the range, here to the whole of int
            // instead of Qt's default 0 to 99.
            s->setRange(d.min ? static_cast<int>(*d.min) : std::numeric_limits<int>::min(),
                        d.max ? static_cast<int>(*d.max) : std::numeric_limits<int>::max());
            // The step is cut to a whole number and kept at 1 or more: 0.5 would become 0 and
            // leave the arrows without effect.
            s->setSingleStep(d.step ? std::max(1, static_cast<int>(*d.step)) : 1);
        }
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        this->body_ = s;
        // With keyboard tracking off each change is a finished one, so ValueChanged and Commit are
        // raised together. Both setValue and setRange block the signal, so the program's own calls
        // do not arrive here.
        QObject::connect(s, &Spin::valueChanged, s, [this](T v) {
            // The event carries an int. A real control therefore sends 0, and its handler has to
            // read value() for the number.
            int d1 = kReal ? 0 : static_cast<int>(v);
            this->raise(Event::ValueChanged, d1);
            this->raise(Event::Commit, d1);
        });
    }
    void capture(ControlDef& d) const override {
        Base::capture(d);
        // ControlImpl::create uses this flag to choose the spin box type, so it must be saved
        // along with the kind.
        d.real = kReal;
        d.step = this->widget()->singleStep();
        if constexpr (kReal) d.precision = this->widget()->decimals();
    }
};

// A button showing a colour; clicking it asks for another colour through the prompter.
class ColourButton : public QPushButton {
public:
    explicit ColourButton(QWidget* parent) : QPushButton(parent) {}
    // A 24-bit colour: both places in ColourNumeric that write it mask off the higher bits. It is
    // a plain field, so whoever changes it must also call update().
    int rgb = 0;

protected:
    // The base class paints first, so the button frame and its pressed look stay visible around
    // the colour patch.
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        QPainter p(this);
        p.fillRect(rect().adjusted(5, 5, -5, -5), qcolour(rgb));
        p.setPen(Qt::black);
        // A one-pixel outline from drawRect reaches one pixel further right and down than its
        // rectangle, hence -6 against the fill's -5. On a button 40 wide, the fill covers x from 5
        // to 34 and the outline's sides fall on exactly 5 and 34.
        p.drawRect(rect().adjusted(5, 5, -6, -6));
    }
};

// A number shown as a colour. The current colour lives in the ColourButton; user choices raise
// events, while setValue only repaints.
class ColourNumeric : public ControlImpl {
public:
    ColourNumeric(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* b = new ColourButton(parent);
        body_ = b;
        // The label text, stripped for display, goes to the prompter with the current colour. An
        // empty result or an unchanged colour ends the click with no event. The new colour is
        // stored before raise, so a handler that calls value() sees it.
        QObject::connect(b, &QPushButton::clicked, b, [this, b] {
            auto chosen = prompter().chooseColour(plainText(label()).toStdString(), b->rgb);
            if (!chosen || *chosen == b->rgb) return;
            b->rgb = *chosen & 0xFFFFFF;
            b->update();
            raise(Event::ValueChanged, b->rgb);
            raise(Event::Commit, b->rgb);
        });
    }
    int setValue(const Value& v) override {
        int c = 0;
        if (!toInt(v, c)) return kErrBadValue;
        auto* b = static_cast<ColourButton*>(body_.data());
        // Bits above the lowest 24 are dropped, so -1 becomes 0xFFFFFF. No signal blocker is
        // needed, since changing the field emits nothing.
        b->rgb = c & 0xFFFFFF;
        b->update();
        return kOk;
    }
    std::optional<Value> value() const override { return static_cast<ColourButton*>(body_.data())->rgb; }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::Left; }
};

// ---------------------------------------------------------------------------------------------
// Controls whose value is the value of their current item.
class ItemControl : public ControlImpl {
public:
    using ControlImpl::ControlImpl;
    // Looks for the item holding this value and makes it current. A value that no item holds gives
    // kErrBadValue and leaves the selection alone.
    int setValue(const Value& v) override {
        int i = indexOfValue(v);
        return i < 0 ? kErrBadValue : setCurrentIndex(i);
    }
    // With no current item the index is -1, itemValue refuses it, and the result is nullopt. That
    // keeps "nothing selected" apart from an item whose value is 0.
    std::optional<Value> value() const override {
        Value v;
        if (itemValue(currentIndex(), v) != kOk) return std::nullopt;
        return v;
    }

protected:
    // Checks a deletion (index, count) against n items; count -1 or too large runs to the end.
    static int deletion(int index, int& count, int n) {
        // Deleting from index 0 of an empty list is no error but leaves nothing to do; the
        // positive 1 says so, and callers turn it into kOk. Only negative results are passed on as
        // errors.
        if (!checkIndex(index, n)) return n == 0 && index == 0 ? 1 : kErrIndexOutOfRange;
        // count is changed in the caller, which then uses it for its loop. With 5 items and index
        // 3, both -1 and 4 become 2.
        if (count < 0 || index + count > n) count = n - index;
        return kOk;
    }
};

// A drop-down choice, or only a pair of arrows that step through the same items. Either way the
// items live in combo_, so the item methods need not know which form is in use; body_ is what
// differs.
class Ring : public ItemControl {
public:
    Ring(const ControlDef& d, QWidget* parent, int panel) : ItemControl(d, panel) {
        if (d.arrowsOnly) {
            // Only the two arrows show; the items stay in a combo box that is never shown.
            auto* box = new QWidget(parent);
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            combo_ = new QComboBox(box);
            combo_->hide();
            for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, -1}, std::pair{Qt::DownArrow, 1}}) {
                auto* b = new QToolButton(box);
                b->setArrowType(arrow);
                b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                // Clicking an arrow leaves the keyboard focus where it was.
                b->setFocusPolicy(Qt::NoFocus);
                layout->addWidget(b);
                QObject::connect(b, &QToolButton::clicked, b, [this, s = step] { stepBy(s); });
            }
            body_ = box;
        } else {
            combo_ = new QComboBox(parent);
            body_ = combo_;
            // activated is emitted only when the user picks an item, and also when the current
            // item is picked again, so that too raises both events.
            QObject::connect(combo_, &QComboBox::activated, combo_, [this](int i) { chosen(i); });
        }
    }
    // The connections use the button as their context, so destroying this object does not end
    // them. A click on an arrow that is still alive would call stepBy on a dead object.
    ~Ring() override {
        // The arrows may outlive this object until the event loop deletes them.
        if (body_)
            for (QToolButton* b : body_->findChildren<QToolButton*>())
                b->disconnect();
    }
    // The signal lambdas hold this. A copy would share the widgets while their events still went
    // to the original.
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    QComboBox* combo() const { return combo_; }
    void capture(ControlDef& d) const override {
        ItemControl::capture(d);
        // The combo box itself is the body in the normal form; with arrows the body is the box
        // around it, so comparing the two recovers the setting.
        d.arrowsOnly = body_.data() != combo_.data();
    }
    int itemCount() const override { return combo()->count(); }
    int insertItem(int index, const ItemDef& item, const std::filesystem::path&) override {
        // Any index outside the list, such as the -1 that create passes, means append.
        if (index < 0 || index > combo()->count()) index = combo()->count();
        QSignalBlocker block(combo());
        combo()->insertItem(index, plainText(item.label), toVariant(item.value));
        // The shown text has gone through plainText, so the label as given is kept beside it for
        // itemLabel to return. The value sits in Qt::UserRole, the default role for insertItem and
        // itemData.
        combo()->setItemData(index, QString::fromStdString(item.label), Qt::UserRole + 1);
        return index;
    }
    int deleteItems(int index, int count) override {
        if (int st = deletion(index, count, combo()->count()); st != kOk) return st < 0 ? st : kOk;
        QSignalBlocker block(combo());
        // Later items move up after each removal, so the same index is removed every time: index 2
        // with count 3 takes the old items 2, 3 and 4.
        for (int i = 0; i < count; ++i)
            combo()->removeItem(index);
        return kOk;
    }
    int itemLabel(int i, std::string& out) const override {
        if (!checkIndex(i, combo()->count())) return kErrIndexOutOfRange;
        out = combo()->itemData(i, Qt::UserRole + 1).toString().toStdString();
        return kOk;
    }
    int setItemLabel(int i, const std::string& text) override {
        if (!checkIndex(i, combo()->count())) return kErrIndexOutOfRange;
        // The shown text and the stored label must change together, or itemLabel would return the
        // old one.
        combo()->setItemText(i, plainText(text));
        combo()->setItemData(i, QString::fromStdString(text), Qt::UserRole + 1);
        return kOk;
    }
    int itemValue(int i, Value& out) const override {
        if (!checkIndex(i, combo()->count())) return kErrIndexOutOfRange;
        out = fromVariant(combo()->itemData(i));
        return kOk;
    }
    int currentIndex() const override { return combo()->currentIndex(); }
    // Selects without raising events. stepBy relies on this and raises them itself afterwards.
    int setCurrentIndex(int i) override {
        if (!checkIndex(i, combo()->count())) return kErrIndexOutOfRange;
        QSignalBlocker block(combo());
        combo()->setCurrentIndex(i);
        return kOk;
    }

private:
    // Reports a choice by the user, from the drop-down list or from an arrow. The combo box
    // already has the new index by then.
    void chosen(int i) {
        raise(Event::ValueChanged, i);
        raise(Event::Commit, i);
    }
    // An arrow: the item before (-1) or after (+1) the current one, when there is one.
    void stepBy(int step) {
        // There is no wrap-around at either end. With no current item the index is -1, so the down
        // arrow gives 0 and selects the first item, while the up arrow gives -2 and does nothing.
        const int i = combo()->currentIndex() + step;
        if (i < 0 || i >= combo()->count()) return;
        setCurrentIndex(i);
        chosen(i);
    }
    // A QPointer becomes null when Qt deletes the combo box along with its parent.
    QPointer<QComboBox> combo_;
};

// A list whose current row is its value, optionally with a check box on each item. Moving to a row
// raises ValueChanged; activating an item or changing its check box raises Commit.
class ListBox : public ItemControl {
public:
    ListBox(const ControlDef& d, QWidget* parent, int panel)
        : ItemControl(d, panel), checkable_(d.checkable) {
        auto* l = new QListWidget(parent);
        body_ = l;
        QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int row) {
            // Row -1 means that no row is current any more, and is not reported.
            if (row >= 0) raise(Event::ValueChanged, row);
        });
        QObject::connect(l, &QListWidget::itemActivated, l,
                         [this, l](QListWidgetItem* it) { raise(Event::Commit, l->row(it)); });
        // itemChanged covers any change of item data, which for the user means toggling the check
        // box. Methods here that alter an item block the signal, or the program's own changes
        // would come back as Commit.
        QObject::connect(l, &QListWidget::itemChanged, l,
                         [this, l](QListWidgetItem* it) { raise(Event::Commit, l->row(it)); });
    }
    QListWidget* list() const { return static_cast<QListWidget*>(body_.data()); }
    int itemCount() const override { return list()->count(); }
    int insertItem(int index, const ItemDef& item, const std::filesystem::path&) override {
        if (index < 0 || index > list()->count()) index = list()->count();
        QSignalBlocker block(list());
        auto* it = new QListWidgetItem(plainText(item.label));
        it->setData(Qt::UserRole, toVariant(item.value));
        it->setData(Qt::UserRole + 1, QString::fromStdString(item.label));
        if (checkable_) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // Qt draws a check box only for an item that has a check state, so the unchecked state
            // has to be set explicitly as well.
            it->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
        }
        // The item was made without a list; from here on the list owns it.
        list()->insertItem(index, it);
        // Gives a list its first current item, so that value() has something to return. The
        // blocker is still active, so no ValueChanged follows.
        if (list()->currentRow() < 0) list()->setCurrentRow(0);
        return index;
    }
    int deleteItems(int index, int count) override {
        if (int st = deletion(index, count, list()->count()); st != kOk) return st < 0 ? st : kOk;
        QSignalBlocker block(list());
        // takeItem hands the item's ownership to the caller, hence the delete. The index stays the
        // same because later items move up.
        for (int i = 0; i < count; ++i)
            delete list()->takeItem(index);
        return kOk;
    }
    int itemLabel(int i, std::string& out) const override {
        if (!checkIndex(i, list()->count())) return kErrIndexOutOfRange;
        out = list()->item(i)->data(Qt::UserRole + 1).toString().toStdString();
        return kOk;
    }
    int setItemLabel(int i, const std::string& text) override {
        if (!checkIndex(i, list()->count())) return kErrIndexOutOfRange;
        QSignalBlocker block(list());
        list()->item(i)->setText(plainText(text));
        list()->item(i)->setData(Qt::UserRole + 1, QString::fromStdString(text));
        return kOk;
    }
    int itemValue(int i, Value& out) const override {
        if (!checkIndex(i, list()->count())) return kErrIndexOutOfRange;
        out = fromVariant(list()->item(i)->data(Qt::UserRole));
        return kOk;
    }
    int currentIndex() const override { return list()->currentRow(); }
    int setCurrentIndex(int i) override {
        if (!checkIndex(i, list()->count())) return kErrIndexOutOfRange;
        QSignalBlocker block(list());
        list()->setCurrentRow(i);
        return kOk;
    }
    int itemChecked(int i, bool& out) const override {
        if (!checkIndex(i, list()->count())) return kErrIndexOutOfRange;
        // An item that never got a check state reads as unchecked, and partly checked is not "on"
        // either.
        out = list()->item(i)->checkState() == Qt::Checked;
        return kOk;
    }
    int setItemChecked(int i, bool on) override {
        if (!checkIndex(i, list()->count())) return kErrIndexOutOfRange;
        QSignalBlocker block(list());
        auto* it = list()->item(i);
        // Makes the item checkable first, so this also works in a list that was created without
        // check boxes.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        return kOk;
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.checkable = checkable_;
    }

private:
    bool checkable_;
};

// Tree items are numbered in display order (each item before its children).
class Tree : public ItemControl {
public:
    Tree(const ControlDef& d, QWidget* parent, int panel) : ItemControl(d, panel), checkable_(d.checkable) {
        auto* t = new QTreeWidget(parent);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        // Qt's own double-click expansion is off because beforeDoubleClick does it. With both
        // active, a folder would be toggled twice.
        t->setExpandsOnDoubleClick(false);
        body_ = t;
        QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this](QTreeWidgetItem* it) {
            if (it) raise(Event::ValueChanged, indexOf(it));
        });
        // Opening and closing raise the same ItemExpand event with the item's index.
        QObject::connect(t, &QTreeWidget::itemExpanded, t,
                         [this](QTreeWidgetItem* it) { raise(Event::ItemExpand, indexOf(it)); });
        QObject::connect(t, &QTreeWidget::itemCollapsed, t,
                         [this](QTreeWidgetItem* it) { raise(Event::ItemExpand, indexOf(it)); });
        QObject::connect(t, &QTreeWidget::itemActivated, t,
                         [this](QTreeWidgetItem* it) { raise(Event::Commit, indexOf(it)); });
        QObject::connect(t, &QTreeWidget::itemChanged, t,
                         [this](QTreeWidgetItem* it) { raise(Event::Commit, indexOf(it)); });
    }
    QTreeWidget* tree() const { return static_cast<QTreeWidget*>(body_.data()); }
    // The item numbers used everywhere in this class are positions in this list. The iterator also
    // visits children of collapsed folders, so opening or closing changes no number. For A with
    // children a1 and a2, followed by B, the numbers are 0, 1, 2 and 3.
    std::vector<QTreeWidgetItem*> all() const {
        std::vector<QTreeWidgetItem*> v;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            v.push_back(*it);
        return v;
    }
    // Returns null for an index outside the tree; the other methods use that as their range check.
    // Each call walks the whole tree, and a number holds only until the next insertion or
    // deletion.
    QTreeWidgetItem* at(int i) const {
        auto v = all();
        return checkIndex(i, static_cast<int>(v.size())) ? v[i] : nullptr;
    }
    // Compares pointers, not labels, so equal labels are no problem. Returns -1 when the item is
    // not in the tree, as for a null item.
    int indexOf(QTreeWidgetItem* item) const {
        auto v = all();
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == item) return static_cast<int>(i);
        return -1;
    }
    int itemCount() const override { return static_cast<int>(all().size()); }
    // Appends the item as the last child of item.parent (-1: top level). Tags are made unique by
    // appending "_" and a number.
    int insertItem(int, const ItemDef& item, const std::filesystem::path&) override {
        QSignalBlocker block(tree());
        // The parent is looked up before the new item exists, because the insertion shifts the
        // numbers after it. A bad parent index returns before anything is created.
        QTreeWidgetItem* parent = item.parent >= 0 ? at(item.parent) : nullptr;
        if (item.parent >= 0 && !parent) return kErrIndexOutOfRange;
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree());
        it->setText(0, plainText(item.label));
        it->setData(0, Qt::UserRole, toVariant(item.value));
        // The new item is already in the tree here but has no tag yet, so uniqueTag does not
        // mistake it for another holder of the tag.
        it->setData(0, Qt::UserRole + 1, QString::fromStdString(uniqueTag(item.tag)));
        it->setData(0, Qt::UserRole + 2, QString::fromStdString(item.label));
        if (checkable_) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
        }
        // Found after insertion, since the place depends on the parent: with A, its child a1, and
        // B as 0, 1 and 2, a new child of A gets 2 and B becomes 3.
        return indexOf(it);
    }
    std::string uniqueTag(const std::string& tag) const {
        // Empty means "no tag", so any number of items may have it.
        if (tag.empty()) return tag;
        auto taken = [&](const std::string& t) {
            for (auto* it : all())
                if (it->data(0, Qt::UserRole + 1).toString().toStdString() == t) return true;
            return false;
        };
        if (!taken(tag)) return tag;
        // Tries numbers upward until one is free: if "x" and "x_1" exist, "x" becomes "x_2". It
        // ends because the tree has finitely many tags.
        for (int n = 1;; ++n) {
            std::string t = tag + "_" + std::to_string(n);
            if (!taken(t)) return t;
        }
    }
    // Does not use deletion(), since removing an item takes its children along and the number of
    // items can drop by more than one each time.
    int deleteItems(int index, int count) override {
        int n = itemCount();
        if (!checkIndex(index, n)) return n == 0 && index == 0 ? kOk : kErrIndexOutOfRange;
        QSignalBlocker block(tree());
        if (index == 0 && count < 0) {
            tree()->clear();
            return kOk;
        }
        // n serves as an upper bound for "to the end"; the loop stops by itself once no item is
        // left at index.
        if (count < 0) count = n;
        // count means removals at this position, not items in total. With A, a1, a2 and B, index 0
        // and count 1 removes A and both children and leaves B, now number 0. Numbers are looked
        // up afresh on each pass for that reason.
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* it = at(index);
            if (!it) break;
            // The item's destructor takes it out of the tree and deletes its children.
            delete it;
        }
        return kOk;
    }
    int itemLabel(int i, std::string& out) const override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        out = it->data(0, Qt::UserRole + 2).toString().toStdString();
        return kOk;
    }
    int setItemLabel(int i, const std::string& text) override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        // setText and setData emit itemChanged, which would raise Commit.
        QSignalBlocker block(tree());
        it->setText(0, plainText(text));
        it->setData(0, Qt::UserRole + 2, QString::fromStdString(text));
        return kOk;
    }
    int itemValue(int i, Value& out) const override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        out = fromVariant(it->data(0, Qt::UserRole));
        return kOk;
    }
    int itemTag(int i, std::string& out) const override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        // The tag as stored, which may carry the suffix from uniqueTag and so differ from the one
        // given to insertItem.
        out = it->data(0, Qt::UserRole + 1).toString().toStdString();
        return kOk;
    }
    int itemParent(int i) const override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        // -1 stands for a top-level item, matching the meaning of ItemDef's parent on insertion.
        return it->parent() ? indexOf(it->parent()) : -1;
    }
    int currentIndex() const override { return tree()->currentItem() ? indexOf(tree()->currentItem()) : -1; }
    int setCurrentIndex(int i) override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        QSignalBlocker block(tree());
        tree()->setCurrentItem(it);
        return kOk;
    }
    int itemChecked(int i, bool& out) const override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        out = it->checkState(0) == Qt::Checked;
        return kOk;
    }
    int setItemChecked(int i, bool on) override {
        auto* it = at(i);
        if (!it) return kErrIndexOutOfRange;
        QSignalBlocker block(tree());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        return kOk;
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.checkable = checkable_;
    }

protected:
    // Double-clicking a folder opens or closes it first, so ItemExpand comes before the double click.
    void beforeDoubleClick(QWidget* watched, QPoint pos) override {
        // itemAt expects viewport coordinates, so positions from other widgets are ignored.
        if (watched != tree()->viewport()) return;
        QTreeWidgetItem* it = tree()->itemAt(pos);
        // Items without children raise no ItemExpand. For a folder, setExpanded emits itemExpanded
        // or itemCollapsed, which raises it.
        if (it && it->childCount() > 0) it->setExpanded(!it->isExpanded());
    }

private:
    bool checkable_;
};

// ---------------------------------------------------------------------------------------------
// Check box, radio button, binary switch and toggle button: value 0 or 1.
template <class W> class OnOff : public ControlImpl {
public:
    OnOff(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* b = new W(parent);
        b->setCheckable(true);
        // By default Qt unchecks other radio buttons under the same parent. With that off, each
        // button changes only its own state.
        if constexpr (std::is_same_v<W, QRadioButton>) b->setAutoExclusive(false);
        b->setProperty("vkOnText", QString::fromStdString(d.onText));
        b->setProperty("vkOffText", QString::fromStdString(d.offText));
        body_ = b;
        // Starts every press clean, so a value left from a press that never became a click cannot
        // affect this one.
        QObject::connect(b, &QAbstractButton::pressed, b, [this] { setDuringClick_.reset(); });
        QObject::connect(b, &QAbstractButton::clicked, b, [this](bool on) {
            // A value the program set while handling this click (on the button's release, before
            // Qt flips a checkable button) stands: the click does not flip it back.
            if (setDuringClick_) {
                // Example: the button is off, the program sets 1 during the release, and Qt then
                // flips it to 0. This puts 1 back, silently and without the two events.
                QSignalBlocker block(button());
                button()->setChecked(*setDuringClick_ != 0);
                setDuringClick_.reset();
                showText();
                return;
            }
            showText();
            // on is the state after the flip, and the text has been updated before the handlers
            // run.
            raise(Event::ValueChanged, on ? 1 : 0);
            raise(Event::Commit, on ? 1 : 0);
        });
    }
    W* button() const { return static_cast<W*>(body_.data()); }
    int setLabel(const std::string& text) override {
        // showText reads label(), so the base class has to take the new text first.
        ControlImpl::setLabel(text);
        showText();
        return kOk;
    }
    int setValue(const Value& v) override {
        int i = 0;
        if (!toInt(v, i)) return kErrBadValue;
        QSignalBlocker block(button());
        button()->setChecked(i != 0);
        // isDown() tells that a press is in progress; the click handler then uses the kept value.
        // A value set at any other time needs no such memory.
        if (button()->isDown()) setDuringClick_ = i;
        showText();
        return kOk;
    }
    std::optional<Value> value() const override { return button()->isChecked() ? 1 : 0; }
    // The off text comes first in the parameters.
    int setOnOffTexts(const std::string& offText, const std::string& onText) override {
        button()->setProperty("vkOnText", QString::fromStdString(onText));
        button()->setProperty("vkOffText", QString::fromStdString(offText));
        showText();
        return kOk;
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.onText = button()->property("vkOnText").toString().toStdString();
        d.offText = button()->property("vkOffText").toString().toStdString();
    }

protected:
    bool labelInside() const override { return true; }
    void showText() {
        QString text = mnemonicText(label());
        // Picks the text for the current state, so showText must run after each change of state,
        // label or on/off texts. "Pump" with the on text "ON" shows as "Pump  ON"; an empty state
        // text leaves the label alone, and an empty label shows the state alone.
        QString state = button()->property(button()->isChecked() ? "vkOnText" : "vkOffText").toString();
        if (!state.isEmpty()) text = text.isEmpty() ? state : text + "  " + state;
        button()->setText(text);
    }

private:
    // The value set by the program while the button is held down; empty when there is none.
    std::optional<int> setDuringClick_;
};

// A push button without a value: each click raises Commit and nothing else.
class CommandButton : public ControlImpl {
public:
    CommandButton(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* b = new QPushButton(parent);
        body_ = b;
        QObject::connect(b, &QPushButton::clicked, b, [this] { raise(Event::Commit); });
    }
    int setLabel(const std::string& text) override {
        ControlImpl::setLabel(text);
        static_cast<QPushButton*>(body_.data())->setText(mnemonicText(text));
        return kOk;
    }

protected:
    bool labelInside() const override { return true; }
};

// A flat button showing an image. Its label is shown as text until a picture is set.
class PictureButton : public ControlImpl {
public:
    PictureButton(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* b = new QToolButton(parent);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        body_ = b;
        QObject::connect(b, &QToolButton::clicked, b, [this] { raise(Event::Commit); });
    }
    QToolButton* button() const { return static_cast<QToolButton*>(body_.data()); }
    int setLabel(const std::string& text) override {
        ControlImpl::setLabel(text);
        // Once there is an icon, the label is kept by the base class but no longer put on the
        // button.
        if (button()->icon().isNull()) button()->setText(mnemonicText(text));
        return kOk;
    }
    int setPicture(const std::filesystem::path& file) override {
        QPixmap pm;
        int st = loadPixmap(file, pm);
        // On failure the old icon and the old stored path both stay, so capture still names the
        // picture being shown.
        if (st != kOk) return st;
        button()->setIcon(QIcon(pm));
        button()->setProperty("vkPicture", QString::fromStdString(file.string()));
        fitIcon();
        return kOk;
    }
    void fitIcon() {
        // Leaves 6 pixels of the button's width and height free, so a 40 by 30 button gets a 34 by
        // 24 icon. A button too small for that gets 32 by 32. The result depends on the current
        // size, so create calls this again after finish.
        QSize s = button()->size() - QSize(6, 6);
        button()->setIconSize(s.isValid() && s.width() > 0 ? s : QSize(32, 32));
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.picture = button()->property("vkPicture").toString().toStdString();
    }

protected:
    bool labelInside() const override { return true; }
};

// Shows one image, either centred at its own size or stretched to the widget.
class Picture : public ControlImpl {
public:
    Picture(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* l = new QLabel(parent);
        l->setAlignment(Qt::AlignCenter);
        l->setScaledContents(d.scalePicture);
        body_ = l;
    }
    QLabel* lbl() const { return static_cast<QLabel*>(body_.data()); }
    int setPicture(const std::filesystem::path& file) override {
        QPixmap pm;
        int st = loadPixmap(file, pm);
        if (st != kOk) return st;
        lbl()->setPixmap(pm);
        lbl()->setProperty("vkPicture", QString::fromStdString(file.string()));
        return kOk;
    }
    // Reports the image's own size, height first, whatever size the widget has. Without an image
    // both outputs are left untouched.
    int pictureSize(int& height, int& width) const override {
        QPixmap pm = lbl()->pixmap();
        if (pm.isNull()) return kErrBadImage;
        height = pm.height();
        width = pm.width();
        return kOk;
    }
    int setScalePicture(bool scale) override {
        lbl()->setScaledContents(scale);
        return kOk;
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.picture = lbl()->property("vkPicture").toString().toStdString();
        d.scalePicture = lbl()->hasScaledContents();
    }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::None; }
};

// A ring of pictures: one page per item, the current item's picture shown.
class PictureRing : public ItemControl {
public:
    PictureRing(const ControlDef& d, QWidget* parent, int panel)
        : ItemControl(d, panel), scale_(d.scalePicture) {
        body_ = new QStackedWidget(parent);
    }
    QStackedWidget* stack() const { return static_cast<QStackedWidget*>(body_.data()); }
    int itemCount() const override { return stack()->count(); }
    int insertItem(int index, const ItemDef& item, const std::filesystem::path& folder) override {
        // Made without a parent; insertWidget below gives the page to the stack.
        auto* l = new QLabel;
        l->setAlignment(Qt::AlignCenter);
        l->setScaledContents(scale_);
        l->setProperty("vkLabel", QString::fromStdString(item.label));
        l->setProperty("vkValue", toVariant(item.value));
        // Stores the path as given, before resolve, so capture returns the same relative name.
        l->setProperty("vkPicture", QString::fromStdString(item.picture));
        if (!item.picture.empty()) {
            QPixmap pm;
            // A picture that cannot be loaded leaves the page blank, but the item is still added
            // with its label, value and path. The item numbers therefore keep matching the
            // definition.
            if (loadPixmap(resolve(folder, item.picture), pm) == kOk) l->setPixmap(pm);
        }
        if (index < 0 || index > stack()->count()) index = stack()->count();
        return stack()->insertWidget(index, l);
    }
    int deleteItems(int index, int count) override {
        if (int st = deletion(index, count, stack()->count()); st != kOk) return st < 0 ? st : kOk;
        for (int i = 0; i < count; ++i) {
            QWidget* w = stack()->widget(index);
            // removeWidget only takes the page out of the stack and does not delete it, hence the
            // separate delete.
            stack()->removeWidget(w);
            delete w;
        }
        return kOk;
    }
    int itemLabel(int i, std::string& out) const override {
        if (!checkIndex(i, stack()->count())) return kErrIndexOutOfRange;
        out = stack()->widget(i)->property("vkLabel").toString().toStdString();
        return kOk;
    }
    int setItemLabel(int i, const std::string& text) override {
        if (!checkIndex(i, stack()->count())) return kErrIndexOutOfRange;
        stack()->widget(i)->setProperty("vkLabel", QString::fromStdString(text));
        return kOk;
    }
    int itemValue(int i, Value& out) const override {
        if (!checkIndex(i, stack()->count())) return kErrIndexOutOfRange;
        out = fromVariant(stack()->widget(i)->property("vkValue"));
        return kOk;
    }
    int currentIndex() const override { return stack()->currentIndex(); }
    int setCurrentIndex(int i) override {
        if (!checkIndex(i, stack()->count())) return kErrIndexOutOfRange;
        stack()->setCurrentIndex(i);
        return kOk;
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.scalePicture = scale_;
        // Pairs d.items[i] with page i, so the items in d must already be in page order when the
        // paths are filled in.
        for (int i = 0; i < static_cast<int>(d.items.size()); ++i)
            d.items[i].picture = stack()->widget(i)->property("vkPicture").toString().toStdString();
    }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::None; }

private:
    // Fixed at creation and applied to each page as it is inserted.
    bool scale_;
};

// Tabbed pages. The value is the index of the current tab, and a switch by the user raises
// ValueChanged.
class TabControl : public ControlImpl {
public:
    TabControl(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* t = new QTabWidget(parent);
        body_ = t;
        QObject::connect(t, &QTabWidget::currentChanged, t, [this, t](int i) {
            if (!t->signalsBlocked()) raise(Event::ValueChanged, i);
        });
    }
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(body_.data()); }
    int setValue(const Value& v) override {
        int i = 0;
        if (!toInt(v, i)) return kErrBadValue;
        // A number for a tab that does not exist gives kErrIndexOutOfRange, in contrast to
        // kErrBadValue for a value that is not a usable number.
        if (!checkIndex(i, tabs()->count())) return kErrIndexOutOfRange;
        QSignalBlocker block(tabs());
        tabs()->setCurrentIndex(i);
        return kOk;
    }
    std::optional<Value> value() const override { return tabs()->currentIndex(); }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::None; }
};

// A plain frame that raises no events and only separates or groups other controls visually.
class Decoration : public ControlImpl {
public:
    Decoration(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* f = new QFrame(parent);
        // An empty style becomes "recessed". An unknown name is drawn the same way, but its own
        // name is kept in vkFrame and returned by capture.
        std::string style = d.frame.empty() ? "recessed" : d.frame;
        f->setProperty("vkFrame", QString::fromStdString(style));
        if (style == "raised")
            f->setFrameStyle(QFrame::Panel | QFrame::Raised);
        else if (style == "flat")
            f->setFrameStyle(QFrame::NoFrame);
        else if (style == "box")
            f->setFrameStyle(QFrame::Box | QFrame::Plain);
        else
            f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        body_ = f;
    }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.frame = body_->property("vkFrame").toString().toStdString();
    }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::None; }
};

// Draws a round lamp. Its fields are plain data, so code that changes them must call update() to
// have it redrawn.
class Led : public QWidget {
public:
    explicit Led(QWidget* parent) : QWidget(parent) {}
    bool on = false;
    Colour onColour = 0x00E000;
    Colour offColour = 0x305030;
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(40, 40, 40));
        p.setBrush(qcolour(on ? onColour : offColour));
        // The 2 pixels leave room for the outline. In a 40 by 20 widget the diameter is 18 and the
        // circle sits centred at x 11, y 1.
        int s = std::min(width(), height()) - 2;
        p.drawEllipse(QRect((width() - s) / 2, (height() - s) / 2, s, s));
    }
};

class LedControl : public ControlImpl {
public:
    LedControl(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        auto* l = new Led(parent);
        // A colour missing from the definition keeps the default from Led.
        if (d.onColour) l->onColour = *d.onColour;
        if (d.offColour) l->offColour = *d.offColour;
        body_ = l;
    }
    Led* led() const { return static_cast<Led*>(body_.data()); }
    int setValue(const Value& v) override {
        int i = 0;
        if (!toInt(v, i)) return kErrBadValue;
        // Any nonzero number lights the lamp, after rounding: 0.4 becomes 0 and is off.
        led()->on = i != 0;
        led()->update();
        return kOk;
    }
    std::optional<Value> value() const override { return led()->on ? 1 : 0; }
    // The LED's "on" colour is its text colour attribute.
    int setTextColour(Colour c) override {
        led()->onColour = c;
        led()->update();
        return kOk;
    }
    Colour textColour() const override { return led()->onColour; }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.onColour = led()->onColour;
        d.offColour = led()->offColour;
    }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::Right; }
};

// A horizontal scroll bar that separates movement from its end: a drag raises ValueChanged along
// the way and Commit on release.
class ScrollBar : public Ranged<QScrollBar, int> {
public:
    ScrollBar(const ControlDef& d, QWidget* parent, int panel) : Ranged(d, panel) {
        auto* s = new QScrollBar(Qt::Horizontal, parent);
        s->setRange(d.min ? static_cast<int>(*d.min) : 0, d.max ? static_cast<int>(*d.max) : 100);
        s->setPageStep(d.pageSize);
        s->setSingleStep(d.step ? std::max(1, static_cast<int>(*d.step)) : 1);
        body_ = s;
        QObject::connect(s, &QScrollBar::valueChanged, s, [this, s](int v) {
            raise(Event::ValueChanged, v);
            // Arrow clicks, page clicks and keys are complete at once, so they commit here. A drag
            // from 10 to 12 gives ValueChanged 11 and 12, then one Commit 12 from sliderReleased
            // below.
            if (!s->isSliderDown()) raise(Event::Commit, v);
        });
        QObject::connect(s, &QScrollBar::sliderReleased, s, [this, s] { raise(Event::Commit, s->value()); });
    }
    int setPageSize(int page) override {
        widget()->setPageStep(page);
        return kOk;
    }
    int pageSize() const override { return widget()->pageStep(); }
    void capture(ControlDef& d) const override {
        Ranged::capture(d);
        d.pageSize = widget()->pageStep();
        d.step = widget()->singleStep();
    }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::None; }
};

// A timer: an invisible widget owning a QTimer; ticks raise TimerTick.
class TimerControl : public ControlImpl {
public:
    TimerControl(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        body_ = new QWidget(parent);
        // As a child of the body, the timer is deleted together with it.
        timer_ = new QTimer(body_);
        timer_->setInterval(static_cast<int>(std::lround(d.interval * 1000.0)));
        // The interval in seconds is kept apart, because the timer holds whole milliseconds:
        // 0.0004 s becomes 0 ms, yet interval() still returns 0.0004.
        timer_->setProperty("vkInterval", d.interval);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { raise(Event::TimerTick); });
        if (d.enabled) timer_->start();
    }
    int setInterval(double seconds) override {
        // Written as a negated comparison so that NaN is refused along with negative numbers. The
        // upper limit of 2e6 s is 2e9 ms, which still fits in an int.
        if (!(seconds >= 0.0) || seconds > 2e6) return kErrBadValue;
        timer_->setInterval(static_cast<int>(std::lround(seconds * 1000.0)));
        timer_->setProperty("vkInterval", seconds);
        return kOk;
    }
    double interval() const override { return timer_->property("vkInterval").toDouble(); }
    // start() on a running timer begins its interval anew, so enabling it again postpones the next
    // tick.
    int setEnabled(bool on) override {
        if (on)
            timer_->start();
        else
            timer_->stop();
        return kOk;
    }
    bool enabled() const override { return timer_->isActive(); }
    void capture(ControlDef& d) const override {
        ControlImpl::capture(d);
        d.interval = interval();
        d.enabled = enabled();
        // The body is never shown, so the definition always says invisible.
        d.visible = false;
    }

protected:
    LabelPosition defaultLabelPosition() const override { return LabelPosition::None; }

private:
    QPointer<QTimer> timer_;
};

// A bar that only displays: it raises no events, and its range is 0 to 100 unless the definition
// says otherwise.
class Progress : public Ranged<QProgressBar, int> {
public:
    Progress(const ControlDef& d, QWidget* parent, int panel) : Ranged(d, panel) {
        auto* p = new QProgressBar(parent);
        p->setRange(d.min ? static_cast<int>(*d.min) : 0, d.max ? static_cast<int>(*d.max) : 100);
        p->setTextVisible(false);
        body_ = p;
    }
};

// A control of a registered kind (the graph), or a plain placeholder until one is registered.
class Custom : public ControlImpl {
public:
    Custom(const ControlDef& d, QWidget* parent, int panel) : ControlImpl(d, panel) {
        // A kind can be registered without a factory, and a factory can return null; both cases
        // fall through to the frame below.
        if (const KindEntry* k = findKind(d.kind); k && k->factory) body_ = k->factory(parent);
        if (!body_) {
            auto* f = new QFrame(parent);
            f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            f->setAutoFillBackground(true);
            body_ = f;
        }
        // Puts the body under the panel's content widget, whatever the factory did with its
        // argument.
        body_->setParent(parent);
    }
};

} // namespace

// Builds the control for def.kind, adds its items and picture, lets finish complete it, then sets
// the initial value. Returns null for an unknown kind. Tree items name their parent by number, so
// a parent must come before its children in def.items.
std::unique_ptr<ControlImpl> ControlImpl::create(const ControlDef& def, QWidget* content, int panel,
                                                 const std::filesystem::path& folder) {
    using Maker = std::unique_ptr<ControlImpl> (*)(const ControlDef&, QWidget*, int);
    // Returns a plain function pointer for the class K. The inner lambda captures nothing, which
    // is what allows that conversion.
    auto make = []<class K>() -> Maker {
        return [](const ControlDef& d, QWidget* w, int p) -> std::unique_ptr<ControlImpl> {
            return std::make_unique<K>(d, w, p);
        };
    };
    // Built once, on the first call. Each class listed needs a constructor taking the definition,
    // the parent widget and the panel number. The "numeric" entry is the integer one; real numbers
    // are caught before the lookup.
    static const std::map<std::string, Maker> kinds = {
        {"text", make.operator()<TextMessage>()},
        {"string", make.operator()<StringControl>()},
        {"textbox", make.operator()<TextBox>()},
        {"numeric", make.operator()<Numeric<QSpinBox>>()},
        {"colour", make.operator()<ColourNumeric>()},
        {"ring", make.operator()<Ring>()},
        {"listbox", make.operator()<ListBox>()},
        {"tree", make.operator()<Tree>()},
        {"binary", make.operator()<OnOff<QCheckBox>>()},
        {"checkbox", make.operator()<OnOff<QCheckBox>>()},
        {"radio", make.operator()<OnOff<QRadioButton>>()},
        {"toggle", make.operator()<OnOff<QPushButton>>()},
        {"command", make.operator()<CommandButton>()},
        {"picturebutton", make.operator()<PictureButton>()},
        {"picture", make.operator()<Picture>()},
        {"picturering", make.operator()<PictureRing>()},
        {"tab", make.operator()<TabControl>()},
        {"decoration", make.operator()<Decoration>()},
        {"led", make.operator()<LedControl>()},
        {"scrollbar", make.operator()<ScrollBar>()},
        {"timer", make.operator()<TimerControl>()},
        {"progress", make.operator()<Progress>()},
    };
    const std::string& k = def.kind;
    std::unique_ptr<ControlImpl> c;
    if (k == "numeric" && def.real)
        c = std::make_unique<Numeric<QDoubleSpinBox>>(def, content, panel);
    else if (auto it = kinds.find(k); it != kinds.end())
        c = it->second(def, content, panel);
    else if (k == "graph" || findKind(k))
        c = std::make_unique<Custom>(def, content, panel);
    else
        return nullptr;

    // Items and pictures first, so that the initial value can select an item.
    for (const ItemDef& item : def.items)
        c->insertItem(-1, item, folder);
    // The result is not checked, so a missing or unreadable picture still gives a working control
    // without an image.
    if (!def.picture.empty()) c->setPicture(resolve(folder, def.picture));
    c->finish(def, content);
    // An explicit value wins; without one, a control with items starts on its first. Both calls
    // come after the items are in place, since an item control finds its value among them.
    if (def.value)
        c->setValue(*def.value);
    else if (c->itemCount() > 0)
        c->setCurrentIndex(0);
    // setPicture ran before finish, so the icon is fitted again to the button's present size.
    if (k == "picturebutton") static_cast<PictureButton*>(c.get())->fitIcon();
    // The timer's widget exists only to hold the QTimer, so it is hidden as the last step.
    if (k == "timer") c->body()->hide();
    return c;
}

} // namespace vk::ui::detail
