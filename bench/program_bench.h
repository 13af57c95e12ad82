// Benchmarks that run inside the started main program: a private per-user folder, the offscreen
// platform, an instant clock and a scripted prompter, then the registered benchmarks; `report`
// prints what the benchmarks gathered before the program shuts down.
#pragma once

#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/ui/scripted_prompter.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/startup.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace vk::bench {

inline int runInsideTheProgram(int argc, char** argv, const std::function<void()>& report = {}) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char home[] = "/tmp/vkbench-XXXXXX";
    if (!::mkdtemp(home)) return 1;
    ::setenv("VKDORAN_HOME", home, 1);
    int status = 1;
    {
        QApplication app(argc, argv);
        clock::FakeClock fake;
        clock::ScopedClock useClock(fake);
        ui::ScriptedPrompter prompter;
        prompter.no(); // the connect question
        ui::ScopedPrompter usePrompter(prompter);
        shell::ShellServices services;
        services.chooseLanguage = [] { return -1; };
        shell::ScopedShellServices useServices(services);
        if (shell::startUp() == 0) {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            if (report) report();
            shell::shutDownShell();
            status = 0;
        }
    }
    paths::removeWorkFolder();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}

} // namespace vk::bench
