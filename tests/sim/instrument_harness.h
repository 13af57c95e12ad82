#pragma once
// Test helpers for the instrument link: a socat pty pair and the instrument simulator
// (tests/sim/instrument_sim.py) run as child processes, killed when the helper goes away.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vk::testing {

// A private temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vkdoran-link-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline bool executableOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

// n bytes of a fixed pseudo-random sequence.
inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A child process started from an argument vector, its stdout and stderr into files.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& out,
                 const std::filesystem::path& err) {
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Waits up to timeout for a file to hold count lines containing marker; returns those lines.
inline std::vector<std::string> waitForLines(const std::filesystem::path& file, const std::string& marker,
                                             std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<std::string> found;
        std::stringstream text(readWholeFile(file));
        std::string line;
        while (std::getline(text, line))
            if (line.find(marker) != std::string::npos) found.push_back(line);
        if (found.size() >= count || std::chrono::steady_clock::now() >= deadline) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Two connected ptys made by socat ("socat -d -d pty,raw,echo=0 pty,raw,echo=0").
class SocatPair {
public:
    static bool available() { return executableOnPath("socat"); }

    SocatPair() {
        if (folder_.path().empty()) return;
        const auto log = folder_.path() / "socat.log";
        process_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"socat", "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"},
            folder_.path() / "socat.out", log);
        const auto lines = waitForLines(log, "PTY is ", 2, std::chrono::seconds(5));
        if (lines.size() < 2) return;
        for (const auto& line : lines)
            ptys_.push_back(line.substr(line.find("PTY is ") + 7));
    }

    bool ok() const { return ptys_.size() == 2; }
    // The end the program opens and the end the peer (test or simulator) uses.
    const std::string& programEnd() const { return ptys_.at(0); }
    const std::string& peerEnd() const { return ptys_.at(1); }

private:
    TempFolder folder_;
    std::unique_ptr<ChildProcess> process_;
    std::vector<std::string> ptys_;
};

// The current-family instrument simulator. Options are passed as given (see instrument_sim.py);
// the log of what it heard is in logPath(), one line per command: "<baud> <command>".
class InstrumentSim {
public:
    explicit InstrumentSim(std::vector<std::string> options) {
        if (folder_.path().empty()) return;
        log_ = folder_.path() / "sim.log";
        std::vector<std::string> argv{"/usr/bin/python3",
                                      std::string(VKDORAN_SOURCE_DIR) + "/tests/sim/instrument_sim.py",
                                      "--log", log_.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        const auto out = folder_.path() / "sim.out";
        process_ = std::make_unique<ChildProcess>(argv, out, folder_.path() / "sim.err");
        const auto ready = waitForLines(out, "READY", 1, std::chrono::seconds(5));
        if (ready.empty()) return;
        const auto& line = ready.front();
        const auto space = line.find(' ');
        if (space != std::string::npos) port_ = std::atoi(line.c_str() + space + 1);
        ready_ = true;
    }

    bool ready() const { return ready_; }
    int port() const { return port_; }
    std::string errors() const { return readWholeFile(folder_.path() / "sim.err"); }
    // The port the simulator printed after a marker ("UDP", "HTTP"), 0 when none.
    int outputPort(const std::string& marker) const {
        std::stringstream text(readWholeFile(folder_.path() / "sim.out"));
        std::string line;
        while (std::getline(text, line))
            if (line.rfind(marker + " ", 0) == 0) return std::atoi(line.c_str() + marker.size() + 1);
        return 0;
    }
    // The commands heard so far, "<baud> <command>" each (a command's control characters as
    // \r, \n or \xNN).
    std::vector<std::string> heard() const {
        std::vector<std::string> lines;
        std::stringstream text(readWholeFile(log_));
        std::string line;
        while (std::getline(text, line))
            lines.push_back(line);
        return lines;
    }
    // The commands heard, once there are at least count of them (or after 2 s).
    std::vector<std::string> heardAtLeast(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        auto lines = heard();
        while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lines = heard();
        }
        return lines;
    }
    void stop() {
        if (process_) process_->stop();
    }

private:
    TempFolder folder_;
    std::filesystem::path log_;
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
    int port_ = 0;
};

} // namespace vk::testing
