#pragma once
// An in-memory serial port for session tests: the test (or a script run on every write) pushes
// what the instrument says; every write is recorded as one block.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "loader/serial_port.h"

namespace vk::loader::test {

struct FakeLine {
    std::mutex mutex;
    std::condition_variable arrived;
    std::string incoming;                            // bytes the loader will read
    std::vector<std::string> writes;                 // one entry per write call
    std::vector<std::chrono::milliseconds> timeouts; // the time-out of each write
    bool open = false;
    int opens = 0;
    PortSettings settings;
    // Called (under the mutex) after each write with the written bytes; may push answers.
    std::function<void(FakeLine&, const std::string&)> onWrite;

    void push(const std::string& bytes) {
        {
            std::lock_guard lock(mutex);
            incoming += bytes;
        }
        arrived.notify_all();
    }
    std::size_t writeCount() {
        std::lock_guard lock(mutex);
        return writes.size();
    }
    std::vector<std::string> writesCopy() {
        std::lock_guard lock(mutex);
        return writes;
    }
    bool isOpen() {
        std::lock_guard lock(mutex);
        return open;
    }
};

class FakePort final : public SerialPort {
public:
    explicit FakePort(std::shared_ptr<FakeLine> line) : line_(std::move(line)) {}
    ~FakePort() override {
        std::lock_guard lock(line_->mutex);
        line_->open = false;
    }
    long read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        std::unique_lock lock(line_->mutex);
        line_->arrived.wait_for(lock, timeout, [&] { return !line_->incoming.empty(); });
        const auto n = std::min(buffer.size(), line_->incoming.size());
        std::copy_n(line_->incoming.begin(), n, buffer.begin());
        line_->incoming.erase(0, n);
        return static_cast<long>(n);
    }
    std::size_t write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout,
                      const KeepGoing&) override {
        std::string bytes(reinterpret_cast<const char*>(data.data()), data.size());
        {
            std::lock_guard lock(line_->mutex);
            line_->writes.push_back(bytes);
            line_->timeouts.push_back(timeout);
            if (line_->onWrite) line_->onWrite(*line_, bytes);
        }
        line_->arrived.notify_all();
        return data.size();
    }
    void flush() override {
        std::lock_guard lock(line_->mutex);
        line_->incoming.clear();
    }

private:
    std::shared_ptr<FakeLine> line_;
};

// Ports by path; paths without a line fail to open.
class FakePorts {
public:
    std::shared_ptr<FakeLine> add(const std::string& path) {
        auto line = std::make_shared<FakeLine>();
        lines_[path] = line;
        return line;
    }
    PortOpener opener() {
        return [this](const PortCandidate& c, const PortSettings& s,
                      std::string& error) -> std::unique_ptr<SerialPort> {
            auto it = lines_.find(c.path);
            if (it == lines_.end()) {
                error = "no such port";
                return nullptr;
            }
            std::lock_guard lock(it->second->mutex);
            it->second->open = true;
            it->second->opens++;
            it->second->settings = s;
            return std::make_unique<FakePort>(it->second);
        };
    }

private:
    std::map<std::string, std::shared_ptr<FakeLine>> lines_;
};

} // namespace vk::loader::test
