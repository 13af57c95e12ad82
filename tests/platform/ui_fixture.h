#pragma once
// Shared fixture of the UI façade tests: a small resource file in a temporary folder, an event
// recorder, and helpers that play the user's mouse and keys.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace vk::ui::test {

// Panel 1: a top-level panel with one control of most kinds. Panel 2: a child panel with a title bar;
// panel 3: a child panel without one; panel 4: a top-level panel with menu bar 3.
inline const char* kResource = R"({
  "format": "vkdoran-uir", "version": 1,
  "panels": [
    { "number": 1, "name": "Main", "title": "Main", "top": 50, "left": 60, "height": 300, "width": 500,
      "callback": "PanelCb", "background": "#102030",
      "controls": [
        { "number": 2, "kind": "command", "label": "__Go", "top": 10, "left": 10, "height": 24, "width": 80,
          "callback": "Ctl" },
        { "number": 3, "kind": "string", "label": "Name", "value": "abc", "top": 50, "left": 10, "width": 120,
          "callback": "Ctl" },
        { "number": 4, "kind": "numeric", "value": 5, "min": 0, "max": 10, "top": 50, "left": 140,
          "callback": "Ctl" },
        { "number": 5, "kind": "numeric", "type": "real", "precision": 3, "value": 2.5, "top": 50, "left": 220 },
        { "number": 6, "kind": "ring", "top": 90, "left": 10, "callback": "Ctl", "value": 20,
          "items": [ { "label": "A", "value": 10 }, { "label": "B", "value": 20 }, { "label": "C", "value": 30 } ] },
        { "number": 7, "kind": "listbox", "top": 90, "left": 120, "height": 60, "width": 80, "callback": "Ctl",
          "items": [ { "label": "x" }, { "label": "y" }, { "label": "z" } ] },
        { "number": 8, "kind": "tree", "top": 90, "left": 210, "height": 80, "width": 100, "checkable": true,
          "callback": "Ctl",
          "items": [ { "label": "traces", "tag": "traces", "value": 0 },
                     { "label": "a.trc", "tag": "traces", "value": 1, "parent": 0 },
                     { "label": "b.trc", "tag": "traces", "value": 2, "parent": 0 } ] },
        { "number": 9, "kind": "binary", "label": "Save", "value": 1, "top": 180, "left": 10 },
        { "number": 10, "kind": "led", "value": 0, "top": 180, "left": 100 },
        { "number": 11, "kind": "scrollbar", "min": 0, "max": 99999, "pageSize": 1000, "value": 10,
          "top": 280, "left": 0, "height": 16, "width": 380, "callback": "Ctl" },
        { "number": 12, "kind": "timer", "interval": 0.01, "enabled": false, "callback": "Ctl" },
        { "number": 13, "kind": "tab", "top": 180, "left": 200, "height": 90, "width": 250, "callback": "Ctl",
          "pages": [ { "label": "One", "panel": { "controls": [
                         { "number": 2, "kind": "command", "label": "Inner", "top": 5, "left": 5,
                           "callback": "Ctl" } ] } },
                     { "label": "Two" } ] },
        { "number": 14, "kind": "text", "value": "Hello", "top": 10, "left": 120 },
        { "number": 15, "kind": "decoration", "top": 200, "left": 100, "height": 20, "width": 40,
          "callback": "Ctl" },
        { "number": 16, "kind": "picture", "picture": "pic.png", "top": 230, "left": 100, "height": 20,
          "width": 20 },
        { "number": 17, "kind": "graph", "label": "Graph", "top": 10, "left": 320, "height": 60, "width": 100,
          "callback": "Ctl" },
        { "number": 18, "kind": "toggle", "label": "__Trace    >>", "top": 10, "left": 440, "width": 50 },
        { "number": 19, "kind": "colour", "label": "Colour", "value": 16711680, "top": 240, "left": 10,
          "height": 24, "width": 40, "callback": "Ctl" },
        { "number": 20, "kind": "progress", "label": "0 %", "top": 240, "left": 160, "height": 12, "width": 30 }
      ] },
    { "number": 2, "name": "Child", "title": "Graph", "top": 132, "left": 3, "height": 120, "width": 200,
      "callback": "ChildCb",
      "controls": [
        { "number": 2, "kind": "command", "label": "B", "top": 5, "left": 5, "callback": "Ctl" },
        { "number": 3, "kind": "text", "value": ">", "top": 40, "left": 2, "height": 12, "width": 12,
          "movable": "vertical", "callback": "Ctl" } ] },
    { "number": 3, "name": "Bar", "titlebar": false, "top": 384, "left": 0, "height": 24, "width": 400,
      "controls": [ { "number": 4, "kind": "text", "value": "RS232 : COM5", "top": 4, "left": 4 } ] },
    { "number": 4, "name": "Viewer", "title": "Viewer", "menubar": 3, "top": 80, "left": 80, "height": 100,
      "width": 150 }
  ],
  "menubars": [
    { "number": 3, "name": "GraphContextMenu",
      "menus": [ { "id": 2, "label": "Graph",
                   "items": [ { "id": 3, "label": "Save", "callback": "MenuCb" },
                              { "id": 4, "label": "Close", "callback": "MenuCb" },
                              { "separator": true },
                              { "id": 5, "label": "Copy Window", "callback": "MenuCb", "dimmed": true } ] } ] }
  ]
})";

struct Recorded {
    int panel;
    int control;
    Event event;
    int d1;
    int d2;
};

// Records the events of the callbacks it hands out.
struct Recorder {
    std::vector<Recorded> events;
    int result = 0; // what the callbacks answer
    Callback callback() {
        return [this](int p, int c, Event e, int d1, int d2) {
            events.push_back({p, c, e, d1, d2});
            return result;
        };
    }
    std::vector<Event> kinds() const {
        std::vector<Event> v;
        for (auto& r : events)
            v.push_back(r.event);
        return v;
    }
    int count(Event e) const {
        int n = 0;
        for (auto& r : events)
            n += r.event == e;
        return n;
    }
    const Recorded* first(Event e) const {
        for (auto& r : events)
            if (r.event == e) return &r;
        return nullptr;
    }
};

inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = std::filesystem::path(dir.path().toStdString());
        QImage pic(8, 6, QImage::Format_RGB32);
        pic.fill(QColor(0, 200, 0));
        ASSERT_TRUE(pic.save(QString::fromStdString((folder / "pic.png").string())));
        uir = write("test.uir", kResource);
        registerCallback("PanelCb", panelEvents.callback());
        registerCallback("ChildCb", childEvents.callback());
        registerCallback("Ctl", controlEvents.callback());
    }
    void TearDown() override {
        discardAllPanels();
        flushDeletes();
        unregisterCallback("PanelCb");
        unregisterCallback("ChildCb");
        unregisterCallback("Ctl");
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto p = folder / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    int load(int number, int parent = 0) {
        int h = loadPanel(parent, uir, number);
        EXPECT_GT(h, 0) << statusText(h);
        return h;
    }

    QTemporaryDir dir;
    std::filesystem::path folder;
    std::filesystem::path uir;
    Recorder panelEvents, childEvents, controlEvents;
};

// The user's mouse and keys, sent through the application as the window system would.
inline void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    if (type == QEvent::MouseMove) held = Qt::NoButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void drag(QWidget* w, QPoint from, QPoint to) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(w->mapToGlobal(from)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void keyPress(QWidget* w, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &e);
}

} // namespace vk::ui::test
