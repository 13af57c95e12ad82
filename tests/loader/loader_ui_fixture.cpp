#include "loader_ui_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <thread>

#include "platform/ui/ui.h"

namespace vk::loader::ui::test {

void LoaderUiTest::SetUp() {
    resetLoaderState();
    fs::create_directory(dir / "work");
    usePrompts = std::make_unique<vk::ui::ScopedPrompter>(prompts);
}

void LoaderUiTest::TearDown() {
    closeLoaderWindow();
    resetLoaderState();
    drain();
    usePrompts.reset();
}

WindowOptions LoaderUiTest::options() const {
    WindowOptions o;
    o.resourceFile = fs::path(VKDORAN_SOURCE_DIR) / "resources" / "loader.uir";
    o.iniPath = dir / "loader.ini";
    o.container = dir / "vers.dv";
    o.workFolder = dir / "work";
    o.listPorts = ports;
    o.adjustSession = adjust;
    o.eventShown = shown;
    return o;
}

void LoaderUiTest::writeContainer(const vk::loader::test::ContainerContents& contents) {
    vk::loader::test::writeFile(dir / "vers.dv", vk::loader::test::containerBytes(contents));
}

int LoaderUiTest::open(std::optional<int> code) {
    auto o = options();
    o.imageCode = code;
    const auto opening = openLoaderWindow(o);
    EXPECT_GT(opening.panel, 0);
    EXPECT_FALSE(opening.exitStatus);
    panel = opening.panel;
    return panel;
}

void click(int panel, int control) {
    auto* button = qobject_cast<QAbstractButton*>(vk::ui::controlWidget(panel, control));
    ASSERT_TRUE(button) << "control " << control;
    button->click();
}

bool pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        vk::ui::processEvents();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
}

int runLoopFor(int ms, int timedOut) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [timedOut] { vk::ui::quitUserInterface(timedOut); });
    timer.start(ms);
    return vk::ui::runUserInterface();
}

void drain() {
    vk::ui::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::string> LoaderUiTest::asked() const {
    std::vector<std::string> out;
    for (const auto& p : prompts.asked())
        out.push_back(p.title + "|" + p.text);
    return out;
}

} // namespace vk::loader::ui::test
