#pragma once
// Shared fixtures of the loader tests: temporary folders, hand-made containers and Intel-hex
// images, and a recorder for the events a session sends.
#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "loader/transfer_events.h"

namespace vk::loader::test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, const std::string& bytes);
std::string readFile(const fs::path& path);

// An Intel-hex image of `records` data records of 16 bytes and the end record; lines end with
// CRLF unless lfOnly.
std::string hexImage(std::size_t records, bool lfOnly = false, unsigned seed = 1);
// Its lines without their ends.
std::vector<std::string> lines(const std::string& image);
// What the boot loader receives for an image: each line ended by LF alone.
std::string sentLines(const std::string& image);

// A container: the first line from the versions and sizes, then the images back to back.
struct ContainerContents {
    std::array<double, 10> vers{1.07, 2.11, 2.24, 3.05, 1.09, 3.24, 4.24, 2.24, 1.05, 5.26};
    std::array<std::string, 13> images;
    std::string headerOverride; // used instead of the generated first line when not empty
};
std::string headerLine(const ContainerContents& contents);
std::string containerBytes(const ContainerContents& contents);
// Images 0..12 of distinct small contents (image i holds `i` in every byte and is 100 + i long).
ContainerContents smallContainer();

// Polls pred every few milliseconds until it holds (true) or the time runs out (false).
bool waitUntil(const std::function<bool()>& pred,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

class EventRecorder {
public:
    EventSink sink();
    std::vector<LoaderEvent> events() const;
    // Waits until an event satisfies pred (true) or the time runs out (false).
    bool waitFor(const std::function<bool(const LoaderEvent&)>& pred,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    bool waitFinished(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    std::vector<std::string> messages(int langue = 1) const; // Message events as shown
    int count(LoaderEvent::Kind kind) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<LoaderEvent> events_;
};

} // namespace vk::loader::test
