#include "loader_fixtures.h"

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <thread>

namespace vk::loader::test {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vkloader-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hexImage(std::size_t records, bool lfOnly, unsigned seed) {
    const char* end = lfOnly ? "\n" : "\r\n";
    std::string out;
    unsigned state = seed;
    for (std::size_t r = 0; r < records; ++r) {
        const unsigned address = static_cast<unsigned>((r * 16) & 0xFFFF);
        unsigned sum = 0x10 + (address >> 8) + (address & 0xFF);
        std::string line = fmt::format(":10{:04X}00", address);
        for (int i = 0; i < 16; ++i) {
            state = state * 1103515245u + 12345u;
            const unsigned byte = (state >> 16) & 0xFF;
            sum += byte;
            line += fmt::format("{:02X}", byte);
        }
        line += fmt::format("{:02X}", (0x100 - (sum & 0xFF)) & 0xFF);
        out += line + end;
    }
    out += std::string(":00000001FF") + end;
    return out;
}

std::vector<std::string> lines(const std::string& image) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < image.size()) {
        auto lf = image.find('\n', start);
        if (lf == std::string::npos) lf = image.size();
        std::string line = image.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = lf + 1;
    }
    return out;
}

std::string sentLines(const std::string& image) {
    std::string out;
    for (const auto& line : lines(image))
        out += line + "\n";
    return out;
}

std::string headerLine(const ContainerContents& contents) {
    if (!contents.headerOverride.empty()) return contents.headerOverride;
    const auto& v = contents.vers;
    auto s = [&](int i) { return contents.images[static_cast<std::size_t>(i)].size(); };
    // version 0, sizes 0 and 1, version 1, sizes 2 and 3, version 2, sizes 4 and 5, then one version
    // and one size for each of images 6 to 12.
    std::string line = fmt::format("{:.2f} {} {} {:.2f} {} {} {:.2f} {} {}", v[0], s(0), s(1), v[1], s(2),
                                   s(3), v[2], s(4), s(5));
    for (int i = 6; i < 13; ++i)
        line += fmt::format(" {:.2f} {}", v[static_cast<std::size_t>(i - 3)], s(i));
    return line;
}

std::string containerBytes(const ContainerContents& contents) {
    std::string out = headerLine(contents) + "\n";
    for (const auto& image : contents.images)
        out += image;
    return out;
}

ContainerContents smallContainer() {
    ContainerContents contents;
    for (int i = 0; i < 13; ++i)
        contents.images[static_cast<std::size_t>(i)] = std::string(100 + i, static_cast<char>(i));
    return contents;
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

EventSink EventRecorder::sink() {
    return [this](const LoaderEvent& e) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(e);
        }
        changed_.notify_all();
    };
}

std::vector<LoaderEvent> EventRecorder::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

bool EventRecorder::waitFor(const std::function<bool(const LoaderEvent&)>& pred,
                            std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        for (const auto& e : events_)
            if (pred(e)) return true;
        return false;
    });
}

bool EventRecorder::waitFinished(std::chrono::milliseconds timeout) const {
    return waitFor([](const LoaderEvent& e) { return e.kind == LoaderEvent::Kind::Finished; }, timeout);
}

std::vector<std::string> EventRecorder::messages(int langue) const {
    std::vector<std::string> out;
    for (const auto& e : events())
        if (e.kind == LoaderEvent::Kind::Message) out.push_back(e.display(langue));
    return out;
}

int EventRecorder::count(LoaderEvent::Kind kind) const {
    int n = 0;
    for (const auto& e : events())
        n += e.kind == kind;
    return n;
}

} // namespace vk::loader::test
