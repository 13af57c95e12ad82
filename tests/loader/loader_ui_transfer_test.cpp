// Transfers through the loader window against the boot-loader simulator on a pty pair: Start, the
// instruction pop-up, OK, progress and the final state; Stop; the error pop-ups.
#include "loader/loader_texts.h"
#include "loader/progress_display.h"
#include "loader_ui_fixture.h"
#include "platform/ui/control_style.h"
#include "platform/ui/ui.h"
#include "sim_rig.h"

#include <QCoreApplication>
#include <QThread>

namespace vk::loader::ui::test {
namespace {

namespace vui = vk::ui;
using vk::loader::test::SimRig;
using Kind = LoaderEvent::Kind;

using LoaderUiTransfer = LoaderUiTest;

bool contains(const std::string& all, std::string_view part) {
    return all.find(part) != std::string::npos;
}

// Start with the simulator as the only port; the instruction pop-up, then the banner.
int startAndSeeTheBanner(SimRig& sim, int panel) {
    click(panel, ctl::kStart);
    const int popupPanel = vui::topPopupPanel();
    EXPECT_GT(popupPanel, 0);
    sim.command("banner");
    EXPECT_TRUE(pumpUntil([&] { return vui::intValue(panel, ctl::kBootLight) == 1; }));
    return popupPanel;
}

TEST_F(LoaderUiTransfer, WholeTransferThroughThePanel) {
    auto contents = vk::loader::test::smallContainer();
    contents.images[0] = vk::loader::test::hexImage(2200); // 99,013 bytes: past the erase thresholds
    writeContainer(contents);
    SimRig sim({"--kind", "hex"});
    ASSERT_TRUE(sim.ready());
    ports = [&] { return std::vector<PortCandidate>{sim.loaderPort()}; };
    std::vector<Kind> kinds;
    bool allOnUiThread = true;
    vui::Colour barWhileErasing = 0;
    bool stopDimmedWhileErasing = false;
    shown = [&](const LoaderEvent& e) {
        kinds.push_back(e.kind);
        allOnUiThread = allOnUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (e.kind == Kind::Phase && e.value == 1) {
            barWhileErasing = vui::barColour(panel, ctl::kProgress);
            stopDimmedWhileErasing = vui::isDimmed(panel, ctl::kStop);
        }
    };
    open(0); // DV8, monochrome: image 0

    click(panel, ctl::kStart);
    EXPECT_EQ(asked(), std::vector<std::string>{"Upgrade|" + std::string(text(TextId::BranchSerie, 0))});
    const int popupPanel = vui::topPopupPanel();
    ASSERT_GT(popupPanel, 0);
    EXPECT_EQ(vui::panelNumber(popupPanel), kInstructionsPanel);
    EXPECT_EQ(vui::stringValue(popupPanel, popup::kText),
              std::string(text(TextId::BranchScope, 0)) + std::string(text(TextId::Instruc, 0)));
    EXPECT_EQ(vui::currentIndex(popupPanel, popup::kPhoto), 0);
    EXPECT_EQ(vui::controlRect(popupPanel, popup::kPhoto).left, 211);

    sim.command("banner");
    ASSERT_TRUE(pumpUntil([&] { return vui::intValue(panel, ctl::kBootLight) == 1; }));
    EXPECT_EQ(vui::label(panel, ctl::kBootLight), "Boot : On - simA detected");

    click(popupPanel, popup::kOk);
    EXPECT_EQ(vui::topPopupPanel(), 0);
    EXPECT_FALSE(vui::isPanel(popupPanel));
    EXPECT_TRUE(vui::isDimmed(panel, ctl::kStart));
    EXPECT_FALSE(vui::isDimmed(panel, ctl::kStop));
    EXPECT_TRUE(vui::isTimerEnabled(panel, ctl::kTimer));
    EXPECT_EQ(vui::textColour(panel, ctl::kElapsed), 0xFF0000);
    EXPECT_TRUE(vui::isTextBold(panel, ctl::kElapsed));
    EXPECT_EQ(vui::label(panel, ctl::kMegabytes), "/ 0.094 MBytes");
    vui::raiseControlEvent(panel, ctl::kTimer, vui::Event::TimerTick);
    EXPECT_EQ(vui::stringValue(panel, ctl::kElapsed), "00:01");

    ASSERT_TRUE(pumpUntil([&] { return !vui::isDimmed(panel, ctl::kStart); }, 15s));
    EXPECT_FALSE(sim.waitLine("LINES 2201").empty());
    sim.quit();
    EXPECT_EQ(sim.received(), vk::loader::test::sentLines(contents.images[0]));

    // The success state.
    EXPECT_EQ(vui::intValue(panel, ctl::kProgress), 100);
    EXPECT_EQ(vui::label(panel, ctl::kProgress), "100 %");
    EXPECT_EQ(vui::barColour(panel, ctl::kProgress), 0x00FF00);
    EXPECT_EQ(barWhileErasing, 0xFF0000);
    EXPECT_TRUE(stopDimmedWhileErasing);
    EXPECT_FALSE(vui::isTimerEnabled(panel, ctl::kTimer));
    EXPECT_EQ(vui::textColour(panel, ctl::kElapsed), 0x000000);
    EXPECT_FALSE(vui::isTextBold(panel, ctl::kElapsed));
    EXPECT_EQ(vui::intValue(panel, ctl::kErasingLight), 0);
    EXPECT_EQ(vui::intValue(panel, ctl::kProgrammingLight), 0);
    EXPECT_EQ(vui::intValue(panel, ctl::kBootLight), 0);
    EXPECT_EQ(vui::label(panel, ctl::kBootLight), "Boot : Off");
    EXPECT_NEAR(vui::doubleValue(panel, ctl::kMegabytes), 99013.0 / 1048576.0, 1e-3);
    const auto messages = vui::stringValue(panel, ctl::kMessages);
    const auto erasing = messages.find("Erasing FLASH ...\n\n");
    const auto programming = messages.find("Programming FLASH ...\n\n");
    ASSERT_NE(erasing, std::string::npos) << messages;
    ASSERT_NE(programming, std::string::npos) << messages;
    EXPECT_LT(erasing, programming);
    EXPECT_TRUE(contains(messages, "Please send '.hex' file"));
    EXPECT_TRUE(messages.ends_with("Operation successfull ...\n")) << messages;
    EXPECT_EQ(prompts.asked().size(), 1u);

    // Every event was shown on the UI thread.
    EXPECT_TRUE(allOnUiThread);
    for (Kind k : {Kind::BootOn, Kind::Progress, Kind::Phase, Kind::Message, Kind::BootOff, Kind::Finished})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << static_cast<int>(k);
    EXPECT_EQ(kinds.back(), Kind::Finished);
}

TEST_F(LoaderUiTransfer, StopDuringSendingFreesThePort) {
    auto contents = vk::loader::test::smallContainer();
    contents.images[0] = vk::loader::test::hexImage(6000);
    writeContainer(contents);
    SimRig sim({"--kind", "hex", "--stall-after-lines", "50"});
    ASSERT_TRUE(sim.ready());
    const auto device = sim.loaderDevice();
    ports = [&] { return std::vector<PortCandidate>{sim.loaderPort()}; };
    adjust = [](SessionConfig& c) {
        c.drainWait = 100ms;
        c.portTimeout = 30s; // only Stop can end the blocked sender
    };
    open(0);
    const int popupPanel = startAndSeeTheBanner(sim, panel);
    click(popupPanel, popup::kOk);
    ASSERT_FALSE(sim.waitLine("STALLED").empty());
    EXPECT_TRUE(vk::loader::test::processHolds(device));

    // The window stays while the port is in use.
    click(panel, ctl::kQuit);
    vui::raisePanelEvent(panel, vui::Event::Close);
    EXPECT_EQ(runLoopFor(50, 77), 77) << "Quit and the close box are refused";

    click(panel, ctl::kStop);
    EXPECT_FALSE(vk::loader::test::processHolds(device));
    ASSERT_TRUE(pumpUntil([&] { return !vui::isDimmed(panel, ctl::kStart); }));
    EXPECT_FALSE(vui::isTimerEnabled(panel, ctl::kTimer));
    EXPECT_EQ(vui::intValue(panel, ctl::kBootLight), 0);
    EXPECT_LT(vui::intValue(panel, ctl::kProgress), 100);
    const auto messages = vui::stringValue(panel, ctl::kMessages);
    EXPECT_TRUE(contains(messages, text(TextId::ErreurTransfert, 0))) << messages;
    EXPECT_FALSE(contains(messages, "Operation successfull"));

    // Now the window may close.
    click(panel, ctl::kQuit);
    EXPECT_EQ(runLoopFor(2000, 77), 0);
}

// A boot loader of the wrong generation is refused with a pop-up; OK then finds no port.
TEST_F(LoaderUiTransfer, WrongBootLoaderThenNoPort) {
    writeContainer(vk::loader::test::smallContainer());
    SimRig sim({"--kind", "hex"});
    ASSERT_TRUE(sim.ready());
    const auto device = sim.loaderDevice();
    ports = [&] { return std::vector<PortCandidate>{sim.loaderPort()}; };
    open(4); // KT4-M: refuses a "BOOTLOAD *V2." boot loader
    click(panel, ctl::kLanguage0 + 1);
    click(panel, ctl::kStart);
    const int popupPanel = vui::topPopupPanel();
    ASSERT_GT(popupPanel, 0);
    EXPECT_EQ(vui::currentIndex(popupPanel, popup::kPhoto), 1);
    sim.command("banner BOOTLOAD *V2.1 Please send '.hex' file\\r\\n");
    ASSERT_TRUE(pumpUntil([&] { return prompts.asked().size() == 2; }));
    EXPECT_EQ(asked().back(), "Error|Incompatible model of oscilloscope with this version.");
    EXPECT_EQ(vui::intValue(panel, ctl::kBootLight), 0);

    click(popupPanel, popup::kOk);
    EXPECT_EQ(asked().back(), "Error|Impossible to communicate. No oscilloscope detected.");
    EXPECT_FALSE(vk::loader::test::processHolds(device));
    EXPECT_FALSE(vui::isDimmed(panel, ctl::kStart));
    EXPECT_FALSE(vui::isTimerEnabled(panel, ctl::kTimer));
}

// A boot loader that answers ERROR before OK: the session ends at once, OK is refused with a
// pop-up and nothing is sent.
TEST_F(LoaderUiTransfer, ErrorBeforeOkRefusesOk) {
    writeContainer(vk::loader::test::smallContainer());
    SimRig sim({"--kind", "hex"});
    ASSERT_TRUE(sim.ready());
    const auto device = sim.loaderDevice();
    ports = [&] { return std::vector<PortCandidate>{sim.loaderPort()}; };
    open(0);
    click(panel, ctl::kLanguage0 + 1);
    const int popupPanel = startAndSeeTheBanner(sim, panel);
    sim.command("send ERROR: size\\r\\n");
    ASSERT_TRUE(pumpUntil([&] { return vui::intValue(panel, ctl::kBootLight) == 0; }));
    EXPECT_FALSE(vk::loader::test::processHolds(device));
    EXPECT_TRUE(contains(vui::stringValue(panel, ctl::kMessages), "ERROR: size"));

    click(popupPanel, popup::kOk);
    EXPECT_EQ(asked().back(), "Error|The Boot programme did not start correctly.");
    EXPECT_FALSE(vui::isDimmed(panel, ctl::kStart));
    EXPECT_FALSE(vui::isTimerEnabled(panel, ctl::kTimer));
    EXPECT_FALSE(contains(vui::stringValue(panel, ctl::kMessages), "Operation successfull"));
    runLoopFor(100, 0);
    sim.quit();
    EXPECT_EQ(sim.received(), "");
}

// A second Start in one run begins from a clean display and sends the image again.
TEST_F(LoaderUiTransfer, SecondStartBeginsClean) {
    auto contents = vk::loader::test::smallContainer();
    contents.images[0] = vk::loader::test::hexImage(40);
    writeContainer(contents);
    SimRig sim({"--kind", "hex"});
    ASSERT_TRUE(sim.ready());
    ports = [&] { return std::vector<PortCandidate>{sim.loaderPort()}; };
    open(0);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const int popupPanel = startAndSeeTheBanner(sim, panel);
        EXPECT_EQ(vui::intValue(panel, ctl::kProgress), 0);
        EXPECT_EQ(vui::label(panel, ctl::kProgress), "0 %");
        EXPECT_EQ(vui::stringValue(panel, ctl::kElapsed), "00:00");
        EXPECT_FALSE(contains(vui::stringValue(panel, ctl::kMessages), "Operation successfull"));
        click(popupPanel, popup::kOk);
        ASSERT_TRUE(pumpUntil([&] { return !vui::isDimmed(panel, ctl::kStart); }));
        EXPECT_EQ(vui::intValue(panel, ctl::kProgress), 100);
        EXPECT_TRUE(vui::stringValue(panel, ctl::kMessages).ends_with("Operation successfull ...\n"));
    }
    EXPECT_EQ(sim.received(), vk::loader::test::sentLines(contents.images[0]) +
                                  vk::loader::test::sentLines(contents.images[0]));
    // Leaving deletes the extracted images and saves the choices.
    EXPECT_TRUE(std::filesystem::exists(dir / "work" / "dv8-M_1.07.hex"));
    EXPECT_TRUE(closeLoaderWindow());
    EXPECT_TRUE(std::filesystem::is_empty(dir / "work"));
    EXPECT_EQ(vk::loader::test::readFile(dir / "loader.ini"), "0\n0\n0\n");
}

} // namespace
} // namespace vk::loader::ui::test
