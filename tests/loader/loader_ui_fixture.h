#pragma once
// Shared fixture of the loader window tests: a container and loader.ini in a temporary folder, the
// shipped loader.uir, a scripted prompter, and helpers that press buttons and let posted events
// run. Everything runs offscreen.
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loader/boot_session.h"
#include "loader/loader_state.h"
#include "loader/ui/loader_window.h"
#include "loader_fixtures.h"
#include "platform/ui/scripted_prompter.h"

namespace vk::loader::ui::test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Clicks a button or toggle as the user would.
void click(int panel, int control);
// Lets posted events run until pred holds (true) or the time runs out (false).
bool pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 5000ms);
// Runs the user interface until something quits it (its code), or returns timedOut after ms.
int runLoopFor(int ms, int timedOut);
// Runs what is still posted and deletes discarded widgets.
void drain();

class LoaderUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    WindowOptions options() const;
    void writeContainer(const vk::loader::test::ContainerContents& contents);
    // Opens the window; the panel handle (the test fails when it does not open).
    int open(std::optional<int> code = std::nullopt);

    // The texts of the pop-ups asked so far: "title|text".
    std::vector<std::string> asked() const;

    vk::loader::test::TempDir dir;
    vk::ui::ScriptedPrompter prompts;
    std::unique_ptr<vk::ui::ScopedPrompter> usePrompts;
    std::function<std::vector<PortCandidate>()> ports = [] { return std::vector<PortCandidate>{}; };
    std::function<void(SessionConfig&)> adjust = [](SessionConfig& c) { c.drainWait = 100ms; };
    std::function<void(const LoaderEvent&)> shown;
    int panel = 0;
};

} // namespace vk::loader::ui::test
