#include "platform/ui/panel_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "platform/ui/core.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/qt_colour.h"

namespace vk::ui::detail {

// ---------------------------------------------------------------------------------------------
PanelWidget::PanelWidget(int handle, QWidget* parent) : QWidget(parent), handle_(handle) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

void PanelWidget::setBackground(Colour c) {
    QPalette pal = palette();
    if (c == kTransparent) {
        setAutoFillBackground(false);
    } else {
        setAutoFillBackground(true);
        pal.setColor(QPalette::Window, qcolour(c));
    }
    setPalette(pal);
}

Colour PanelWidget::background() const {
    if (!autoFillBackground()) return kTransparent;
    return fromQColour(palette().color(QPalette::Window));
}

void PanelWidget::raiseChildFrames() {
    const QObjectList kids = children(); // in stacking order, back to front
    for (QObject* o : kids)
        if (auto f = dynamic_cast<PanelFrame*>(o)) f->raise();
}

void PanelWidget::mousePressEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        dispatchForwarded(handle_, Event::LeftClick, p.y(), p.x());
    else if (e->button() == Qt::RightButton)
        dispatchForwarded(handle_, Event::RightClick, p.y(), p.x());
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        dispatchForwarded(handle_, Event::LeftClickUp, p.y(), p.x());
    else if (e->button() == Qt::RightButton)
        dispatchForwarded(handle_, Event::RightClickUp, p.y(), p.x());
}

void PanelWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) dispatchForwarded(handle_, Event::LeftDoubleClick, p.y(), p.x());
}

void PanelWidget::mouseMoveEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    dispatchPanel(handle_, Event::MousePointerMove, p.y(), p.x());
}

void PanelWidget::keyPressEvent(QKeyEvent* e) {
    // A key that a control let through was already raised by the control's filter.
    // Qt passes an unused key on to the parent widgets: raise it once only.
    if (keyRaised(e)) {
        e->ignore();
        return;
    }
    int k = keyCode(e);
    if (!k) {
        e->ignore();
        return;
    }
    if (dispatchForwarded(handle_, Event::KeyPress, k, 0) || commitCloseControl(handle_, k)) {
        e->accept();
        return;
    }
    markKeyRaised(e);
    e->ignore();
}

// ---------------------------------------------------------------------------------------------
class TitleBar : public QWidget {
public:
    TitleBar(PanelFrame* frame) : QWidget(frame), frame_(frame) {
        close_ = new QToolButton(this);
        close_->setText(QStringLiteral("\u00D7"));
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        QObject::connect(close_, &QToolButton::clicked, this, [h = frame->handle()] {
            if (inputAllowed(h)) dispatchPanel(h, Event::Close, 0, 0);
        });
        setAttribute(Qt::WA_NoMousePropagation);
    }
    QString title;
    Colour background = 0x3C6EB4;
    Colour text = 0xFFFFFF;
    QToolButton* close_ = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        int s = height() - 4;
        close_->setGeometry(width() - s - 2, 2, s, s);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), qcolour(background));
        p.setPen(qcolour(text));
        p.drawText(rect().adjusted(6, 0, -height(), 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && frame_->movable()) {
            dragging_ = true;
            grab_ = e->globalPosition().toPoint() - frame_->pos();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        frame_->move(e->globalPosition().toPoint() - grab_);
        frame_->userMoved(false);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (dragging_ && e->button() == Qt::LeftButton) {
            dragging_ = false;
            frame_->userMoved(true);
        }
    }

private:
    PanelFrame* frame_;
    bool dragging_ = false;
    QPoint grab_;
};

class SizeGrip : public QWidget {
public:
    static constexpr int kSize = 12;
    SizeGrip(PanelFrame* frame) : QWidget(frame), frame_(frame) {
        setCursor(Qt::SizeFDiagCursor);
        setAttribute(Qt::WA_NoMousePropagation);
        resize(kSize, kSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QColor(110, 110, 110));
        for (int i = 3; i < kSize; i += 4)
            p.drawLine(kSize - 1, i, i, kSize - 1);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        dragging_ = true;
        start_ = e->globalPosition().toPoint();
        startRect_ = frame_->clientRect();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        QPoint d = e->globalPosition().toPoint() - start_;
        Rect r = startRect_;
        r.height = std::max(20, r.height + d.y());
        r.width = std::max(40, r.width + d.x());
        frame_->setClientRect(r);
        frame_->userSized(false);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (dragging_ && e->button() == Qt::LeftButton) {
            dragging_ = false;
            frame_->userSized(true);
        }
    }

private:
    PanelFrame* frame_;
    bool dragging_ = false;
    QPoint start_;
    Rect startRect_;
};

// ---------------------------------------------------------------------------------------------
PanelFrame::PanelFrame(int handle, bool child, QWidget* parentContent)
    : QWidget(child ? parentContent : nullptr, child ? Qt::Widget : Qt::Window), handle_(handle),
      child_(child) {
    setAttribute(Qt::WA_NoMousePropagation);
    if (child_) {
        titleBar_ = new TitleBar(this);
        grip_ = new SizeGrip(this);
    }
}

void PanelFrame::setContent(PanelWidget* content) {
    content_ = content;
    content_->setParent(this);
    layoutChild();
}

void PanelFrame::setTitle(const QString& title) {
    setWindowTitle(title);
    if (titleBar_) {
        titleBar_->title = title;
        titleBar_->update();
    }
}

QString PanelFrame::title() const {
    return windowTitle();
}

void PanelFrame::setTitleBarShown(bool shown) {
    if (!child_ || shown == titleShown_) return;
    Rect r = clientRect();
    titleShown_ = shown;
    titleBar_->setVisible(shown);
    setClientRect(r);
}

void PanelFrame::setTitleColours(Colour background, Colour text) {
    if (!titleBar_) return;
    titleBar_->background = background;
    titleBar_->text = text;
    titleBar_->update();
}

Colour PanelFrame::titleBackground() const {
    return titleBar_ ? titleBar_->background : 0;
}
Colour PanelFrame::titleText() const {
    return titleBar_ ? titleBar_->text : 0;
}

void PanelFrame::setCloseButton(bool shown) {
    if (titleBar_) titleBar_->close_->setVisible(shown);
}

bool PanelFrame::closeButtonShown() const {
    return titleBar_ && !titleBar_->close_->isHidden();
}

void PanelFrame::setSizable(bool sizable) {
    if (grip_) grip_->setVisible(sizable);
}

bool PanelFrame::sizable() const {
    return grip_ && !grip_->isHidden();
}

void PanelFrame::setMenuBar(QMenuBar* bar) {
    if (child_) return;
    Rect r = clientRect();
    if (menuBar_) {
        menuBar_->hide();
        menuBar_->deleteLater();
    }
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    setClientRect(r);
}

int PanelFrame::border() const {
    return child_ && titleShown_ ? 1 : 0;
}
int PanelFrame::titleHeight() const {
    return child_ && titleShown_ ? kTitleHeight : 0;
}
int PanelFrame::menuHeight() const {
    return menuBar_ ? menuBar_->sizeHint().height() : 0;
}

Rect PanelFrame::clientRect() const {
    QRect g = geometry();
    if (child_) {
        int b = border(), t = titleHeight();
        return Rect{g.y() + b + t, g.x() + b, g.height() - t - 2 * b, g.width() - 2 * b};
    }
    int m = menuHeight();
    return Rect{g.y() + m, g.x(), g.height() - m, g.width()};
}

void PanelFrame::setClientRect(const Rect& r) {
    settingGeometry_ = true;
    if (child_) {
        int b = border(), t = titleHeight();
        setGeometry(r.left - b, r.top - t - b, r.width + 2 * b, r.height + t + 2 * b);
        layoutChild();
    } else {
        int m = menuHeight();
        programmaticSize_ = QSize(r.width, r.height + m);
        programmaticPos_ = QPoint(r.left, r.top - m);
        setGeometry(r.left, r.top - m, r.width, r.height + m);
        layoutChild();
    }
    settingGeometry_ = false;
}

void PanelFrame::layoutChild() {
    if (!content_) return;
    if (!child_) {
        int m = menuHeight();
        if (menuBar_) menuBar_->setGeometry(0, 0, width(), m);
        content_->setGeometry(0, m, width(), height() - m);
        return;
    }
    int b = border(), t = titleHeight();
    int w = width() - 2 * b, h = height() - t - 2 * b;
    if (titleShown_) titleBar_->setGeometry(b, b, w, t);
    content_->setGeometry(b, b + t, w, h);
    grip_->move(b + w - SizeGrip::kSize, b + t + h - SizeGrip::kSize);
    grip_->raise();
}

void PanelFrame::userMoved(bool finished) {
    if (!finished) return;
    Rect r = clientRect();
    dispatchPanel(handle_, Event::PanelMove, r.top, r.left);
}

void PanelFrame::userSized(bool finished) {
    Rect r = clientRect();
    dispatchPanel(handle_, finished ? Event::PanelSize : Event::PanelSizing, r.height, r.width);
}

void PanelFrame::closeEvent(QCloseEvent* e) {
    // The program decides: the Close event goes to the panel callback, which may discard it.
    e->ignore();
    if (inputAllowed(handle_)) dispatchPanel(handle_, Event::Close, 0, 0);
}

void PanelFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutChild();
    if (child_) return;
    if (settingGeometry_ || e->size() == programmaticSize_) return;
    programmaticSize_ = QSize();
    Rect r = clientRect();
    dispatchPanel(handle_, Event::PanelSize, r.height, r.width);
}

void PanelFrame::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (child_ || settingGeometry_ || e->pos() == programmaticPos_ || !isVisible()) return;
    programmaticPos_ = QPoint(-100000, -100000);
    Rect r = clientRect();
    dispatchPanel(handle_, Event::PanelMove, r.top, r.left);
}

void PanelFrame::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!child_ || !border()) return;
    QPainter p(this);
    p.setPen(QColor(80, 80, 80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vk::ui::detail
