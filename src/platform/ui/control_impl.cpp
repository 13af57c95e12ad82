#include "platform/ui/control_impl.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include "platform/ui/dispatch.h"
#include "platform/ui/qt_colour.h"

namespace vk::ui::detail {

QString plainText(const std::string& label) {
    QString s = QString::fromStdString(label);
    s.replace(QStringLiteral("__"), QString());
    return s;
}

QString mnemonicText(const std::string& label) {
    QString s = QString::fromStdString(label);
    s.replace(QStringLiteral("&"), QStringLiteral("&&"));
    s.replace(QStringLiteral("__"), QStringLiteral("&"));
    return s;
}

// Turns the widget's mouse, key and focus events into control events, and drags movable controls.
class ControlFilter : public QObject {
public:
    explicit ControlFilter(ControlImpl* c) : QObject(c->body()), c_(c) {}
    // The control is gone while its widgets wait for deletion: no more events.
    void detach() { c_ = nullptr; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!c_ || !o->isWidgetType()) return false;
        QWidget* w = static_cast<QWidget*>(o);
        QWidget* body = c_->body();
        if (!body) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return mouse(w, static_cast<QMouseEvent*>(e));
        case QEvent::KeyPress: {
            // Raised once, by the first widget of the control that sees it; Qt then passes an
            // unused key on to the parent widgets.
            auto* ke = static_cast<QKeyEvent*>(e);
            if (keyRaised(ke)) return false;
            int k = keyCode(ke);
            if (!k) return false;
            if (c_->raise(Event::KeyPress, k, 0)) return true;
            if (commitCloseControl(c_->panel(), k)) return true;
            markKeyRaised(ke);
            return false;
        }
        case QEvent::FocusIn:
            c_->raise(Event::GotFocus);
            return false;
        case QEvent::FocusOut: {
            QWidget* f = QApplication::focusWidget();
            if (f && (f == body || body->isAncestorOf(f))) return false;
            c_->raise(Event::LostFocus);
            return false;
        }
        default:
            return false;
        }
    }

private:
    bool mouse(QWidget* w, QMouseEvent* e) {
        QWidget* body = c_->body();
        QWidget* content = body->parentWidget();
        QPoint p = w->mapTo(content, e->position().toPoint());
        Qt::MouseButton b = e->button();
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (b == Qt::LeftButton) {
                int r = c_->raise(Event::LeftClick, p.y(), p.x());
                if (c_->movable() != Movable::No && c_->body()) {
                    dragging_ = true;
                    grab_ = p - body->pos();
                    return true;
                }
                return r != 0;
            }
            if (b == Qt::RightButton) return c_->raise(Event::RightClick, p.y(), p.x()) != 0;
            return false;
        case QEvent::MouseButtonRelease:
            if (b == Qt::LeftButton) {
                int r = c_->raise(Event::LeftClickUp, p.y(), p.x());
                if (dragging_) {
                    dragging_ = false;
                    if (c_->body()) {
                        Rect now = c_->rect();
                        c_->raise(Event::MarkerReleased, now.top, now.left);
                    }
                    return true;
                }
                return r != 0;
            }
            if (b == Qt::RightButton) return c_->raise(Event::RightClickUp, p.y(), p.x()) != 0;
            return false;
        case QEvent::MouseButtonDblClick:
            if (b != Qt::LeftButton) return false;
            c_->beforeDoubleClick(w, e->position().toPoint());
            return c_->raise(Event::LeftDoubleClick, p.y(), p.x()) != 0;
        case QEvent::MouseMove:
            if (dragging_) {
                Rect r = c_->rect();
                QPoint to = p - grab_;
                if (c_->movable() != Movable::Horizontal) r.top = to.y();
                if (c_->movable() != Movable::Vertical) r.left = to.x();
                c_->setRect(r);
                return true;
            }
            c_->raise(Event::MousePointerMove, p.y(), p.x());
            return false;
        default:
            return false;
        }
    }

    ControlImpl* c_;
    bool dragging_ = false;
    QPoint grab_;
};

ControlImpl::ControlImpl(const ControlDef& def, int panel)
    : panel_(panel), id_(def.number), kind_(def.kind) {}

ControlImpl::~ControlImpl() {
    // The widgets belong to the panel and may outlive this object until the event loop deletes
    // them: cut every path from them back to it.
    if (filter_) filter_->detach();
    if (body_) {
        body_->disconnect();
        for (QTimer* t : body_->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            t->stop();
            t->disconnect();
        }
    }
}

void ControlImpl::finish(const ControlDef& def, QWidget* content) {
    labelPosition_ = def.labelPosition == LabelPosition::Default ? defaultLabelPosition() : def.labelPosition;
    if (labelInside()) labelPosition_ = LabelPosition::None;
    if (labelPosition_ != LabelPosition::None) {
        caption_ = new QLabel(content);
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setLabel(def.label);
    setRect(def.rect);
    if (def.textColour) setTextColour(*def.textColour);
    if (def.background) setBackground(*def.background);
    if (def.readOnly) setReadOnly(true);
    if (!def.tooltip.empty()) setTooltip(def.tooltip);
    if (def.dimmed) setDimmed(true);
    movable_ = def.movable;

    auto* filter = new ControlFilter(this);
    filter_ = filter;
    body_->installEventFilter(filter);
    body_->setMouseTracking(true);
    body_->setAttribute(Qt::WA_NoMousePropagation);
    for (QWidget* w : body_->findChildren<QWidget*>()) {
        w->installEventFilter(filter);
        w->setMouseTracking(true);
        w->setAttribute(Qt::WA_NoMousePropagation);
    }
    setVisible(def.visible);
}

void ControlImpl::discardWidgets() {
    for (QWidget* w : {static_cast<QWidget*>(body_.data()), static_cast<QWidget*>(caption_.data())})
        if (w) {
            w->hide();
            w->deleteLater();
        }
}

int ControlImpl::raise(Event ev, int d1, int d2) const {
    return dispatchControl(panel_, id_, ev, d1, d2);
}

int ControlImpl::setValue(const Value&) {
    return kErrNotApplicable;
}
std::optional<Value> ControlImpl::value() const {
    return std::nullopt;
}

int ControlImpl::setLabel(const std::string& text) {
    body_->setProperty("vkLabel", QString::fromStdString(text));
    if (caption_) {
        caption_->setText(plainText(text));
        caption_->setVisible(!text.empty() && !body_->isHidden());
        placeCaption();
    }
    return kOk;
}

std::string ControlImpl::label() const {
    return body_->property("vkLabel").toString().toStdString();
}

int ControlImpl::setTextColour(Colour c) {
    QPalette pal = body_->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, qcolour(c));
    body_->setPalette(pal);
    body_->setProperty("vkTextColourSet", true);
    return kOk;
}

Colour ControlImpl::textColour() const {
    return fromQColour(body_->palette().color(QPalette::WindowText));
}

int ControlImpl::setBackground(Colour c) {
    QPalette pal = body_->palette();
    if (c == kTransparent) {
        // No fill of its own: the panel shows through where the widget paints no background, and
        // the parts it must paint (a ring's field and list, a radio button's circle) keep the
        // standard colours; transparent colours there are drawn black.
        body_->setAutoFillBackground(false);
        const QPalette standard = QApplication::palette(body_);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            pal.setColor(role, standard.color(role));
    } else {
        body_->setAutoFillBackground(true);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            pal.setColor(role, qcolour(c));
    }
    body_->setPalette(pal);
    body_->setProperty("vkBackgroundSet", true);
    body_->update();
    return kOk;
}

Colour ControlImpl::background() const {
    if (!body_->autoFillBackground()) return kTransparent;
    return fromQColour(body_->palette().color(QPalette::Window));
}

Rect ControlImpl::rect() const {
    QRect g = body_->geometry();
    return Rect{g.y(), g.x(), g.height(), g.width()};
}

void ControlImpl::setRect(const Rect& r) {
    QSize hint = body_->sizeHint();
    int h = r.height > 0 ? r.height : std::max(hint.height(), 1);
    int w = r.width > 0 ? r.width : std::max(hint.width(), 1);
    body_->setGeometry(r.left, r.top, w, h);
    placeCaption();
}

void ControlImpl::placeCaption() {
    if (!caption_ || !body_) return;
    caption_->adjustSize();
    QRect g = body_->geometry();
    QSize s = caption_->size();
    switch (labelPosition_) {
    case LabelPosition::Left:
        caption_->move(g.x() - s.width() - 4, g.y() + (g.height() - s.height()) / 2);
        break;
    case LabelPosition::Right:
        caption_->move(g.right() + 5, g.y() + (g.height() - s.height()) / 2);
        break;
    default:
        caption_->move(g.x(), g.y() - s.height() - 1);
        break;
    }
}

void ControlImpl::setVisible(bool v) {
    body_->setVisible(v);
    if (caption_) caption_->setVisible(v && !caption_->text().isEmpty());
}

bool ControlImpl::visible() const {
    return !body_->isHidden();
}

void ControlImpl::setDimmed(bool d) {
    body_->setEnabled(!d);
    if (caption_) caption_->setEnabled(!d);
}

bool ControlImpl::dimmed() const {
    return body_->testAttribute(Qt::WA_ForceDisabled);
}

int ControlImpl::setReadOnly(bool r) {
    body_->setProperty("vkReadOnly", r);
    if (auto e = qobject_cast<QLineEdit*>(body_))
        e->setReadOnly(r);
    else if (auto s = qobject_cast<QAbstractSpinBox*>(body_)) {
        s->setReadOnly(r);
        s->setButtonSymbols(r ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    } else if (auto t = qobject_cast<QPlainTextEdit*>(body_))
        t->setReadOnly(r);
    else {
        // Indicators take no input: clicks pass through to the panel and the focus skips them.
        body_->setAttribute(Qt::WA_TransparentForMouseEvents, r);
        body_->setFocusPolicy(r ? Qt::NoFocus : Qt::StrongFocus);
    }
    return kOk;
}

bool ControlImpl::readOnly() const {
    return body_->property("vkReadOnly").toBool();
}

int ControlImpl::setTooltip(const std::string& text) {
    body_->setToolTip(QString::fromStdString(text));
    return kOk;
}

std::string ControlImpl::tooltip() const {
    return body_->toolTip().toStdString();
}

int ControlImpl::insertItem(int, const ItemDef&, const std::filesystem::path&) {
    return kErrNotApplicable;
}
int ControlImpl::deleteItems(int, int) {
    return kErrNotApplicable;
}
int ControlImpl::itemLabel(int, std::string&) const {
    return kErrNotApplicable;
}
int ControlImpl::setItemLabel(int, const std::string&) {
    return kErrNotApplicable;
}
int ControlImpl::itemValue(int, Value&) const {
    return kErrNotApplicable;
}
int ControlImpl::setCurrentIndex(int) {
    return kErrNotApplicable;
}
int ControlImpl::itemChecked(int, bool&) const {
    return kErrNotApplicable;
}
int ControlImpl::setItemChecked(int, bool) {
    return kErrNotApplicable;
}
int ControlImpl::itemTag(int, std::string&) const {
    return kErrNotApplicable;
}
int ControlImpl::setRange(double, double) {
    return kErrNotApplicable;
}
int ControlImpl::range(double&, double&) const {
    return kErrNotApplicable;
}
int ControlImpl::setPageSize(int) {
    return kErrNotApplicable;
}
int ControlImpl::setInterval(double) {
    return kErrNotApplicable;
}
int ControlImpl::setEnabled(bool) {
    return kErrNotApplicable;
}
int ControlImpl::setPicture(const std::filesystem::path&) {
    return kErrNotApplicable;
}
int ControlImpl::pictureSize(int&, int&) const {
    return kErrNotApplicable;
}
int ControlImpl::setScalePicture(bool) {
    return kErrNotApplicable;
}

int ControlImpl::setOnOffTexts(const std::string&, const std::string&) {
    return kErrNotApplicable;
}

int ControlImpl::indexOfValue(const Value& v) const {
    int n = itemCount();
    for (int i = 0; i < n; ++i) {
        Value iv;
        if (itemValue(i, iv) != kOk) continue;
        if (iv == v) return i;
        // 2 and 2.0 are the same item value.
        auto num = [](const Value& x, double& d) {
            if (auto p = std::get_if<int>(&x)) return d = *p, true;
            if (auto p = std::get_if<double>(&x)) return d = *p, true;
            return false;
        };
        double a = 0, b = 0;
        if (num(iv, a) && num(v, b) && a == b) return i;
    }
    return -1;
}

void ControlImpl::capture(ControlDef& def) const {
    def.number = id_;
    def.kind = kind_;
    def.rect = rect();
    def.label = label();
    def.labelPosition = labelPosition_;
    def.value = value();
    if (body_->property("vkTextColourSet").toBool()) def.textColour = textColour();
    if (body_->property("vkBackgroundSet").toBool()) def.background = background();
    def.visible = visible();
    def.dimmed = dimmed();
    def.readOnly = readOnly();
    def.tooltip = tooltip();
    def.movable = movable_;
    int n = itemCount();
    for (int i = 0; i < n; ++i) {
        ItemDef item;
        itemLabel(i, item.label);
        itemValue(i, item.value);
        itemTag(i, item.tag);
        item.parent = std::max(-1, itemParent(i));
        itemChecked(i, item.checked);
        def.items.push_back(std::move(item));
    }
}

} // namespace vk::ui::detail
