#pragma once
// Internal: the widgets a panel is made of.
//  - PanelWidget: the client area; controls and child panels are its children, at absolute pixels.
//  - PanelFrame: the outer widget of a top-level panel (a window, with an optional menu bar) or of
//    a child panel (title bar, border, size grip, drawn by us so that their colours can be set).
// Tab pages are bare PanelWidgets inside the tab control.
#include <QWidget>

#include "platform/ui/types.h"

class QMenuBar;
class QToolButton;

namespace vk::ui::detail {

class PanelWidget : public QWidget {
public:
    PanelWidget(int handle, QWidget* parent);
    int handle() const { return handle_; }
    void setBackground(Colour c);
    Colour background() const;
    // Keeps child panels above the controls (called after a control is created).
    void raiseChildFrames();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int handle_;
};

class TitleBar;
class SizeGrip;

class PanelFrame : public QWidget {
public:
    static constexpr int kTitleHeight = 22;
    // child: a frame inside parentContent; otherwise a top-level window.
    PanelFrame(int handle, bool child, QWidget* parentContent);
    int handle() const { return handle_; }
    bool isChildFrame() const { return child_; }
    void setContent(PanelWidget* content);
    PanelWidget* content() const { return content_; }

    void setTitle(const QString& title);
    QString title() const;
    void setTitleBarShown(bool shown);
    bool titleBarShown() const { return titleShown_; }
    void setTitleColours(Colour background, Colour text);
    Colour titleBackground() const;
    Colour titleText() const;
    void setCloseButton(bool shown);
    bool closeButtonShown() const;
    void setSizable(bool sizable);
    bool sizable() const;
    void setMovable(bool movable) { movable_ = movable; }
    bool movable() const { return movable_; }
    void setMenuBar(QMenuBar* bar); // top-level only; the frame takes ownership
    QMenuBar* menuBar() const { return menuBar_; }

    // Client-area geometry (see Rect).
    Rect clientRect() const;
    void setClientRect(const Rect& r);

    // User interaction on a child frame (title bar drag, size grip).
    void userMoved(bool finished);
    void userSized(bool finished);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void layoutChild();
    int border() const;
    int titleHeight() const;
    int menuHeight() const;

    int handle_;
    bool child_;
    bool titleShown_ = true;
    bool movable_ = true;
    PanelWidget* content_ = nullptr;
    TitleBar* titleBar_ = nullptr;
    SizeGrip* grip_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QSize programmaticSize_;
    QPoint programmaticPos_;
    bool settingGeometry_ = false;
};

} // namespace vk::ui::detail
