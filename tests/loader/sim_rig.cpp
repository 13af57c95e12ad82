#include "sim_rig.h"

#include <QStringList>
#include <filesystem>
#include <thread>

#include "loader/link_port.h"

namespace vk::loader::test {

namespace {

QStringList toList(const std::vector<std::string>& items) {
    QStringList out;
    for (const auto& s : items)
        out << QString::fromStdString(s);
    return out;
}

class RecordingPort final : public SerialPort {
public:
    RecordingPort(std::unique_ptr<SerialPort> inner, std::shared_ptr<WriteLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}
    long read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        return inner_->read(buffer, timeout);
    }
    std::size_t write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout,
                      const KeepGoing& active) override {
        {
            std::lock_guard lock(log_->mutex);
            log_->sizes.push_back(data.size());
        }
        return inner_->write(data, timeout, active);
    }
    void flush() override { inner_->flush(); }

private:
    std::unique_ptr<SerialPort> inner_;
    std::shared_ptr<WriteLog> log_;
};

} // namespace

SimRig::SimRig(const std::vector<std::string>& simArgs) {
    const auto loaderLink = (dir_ / "loader").string();
    const auto simLink = (dir_ / "instrument").string();
    socat_ = std::make_unique<QProcess>();
    socat_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socat_->start("socat", toList({"pty,raw,echo=0,link=" + loaderLink, "pty,raw,echo=0,link=" + simLink}));
    if (!socat_->waitForStarted(3000)) return;
    if (!waitUntil([&] { return std::filesystem::exists(loaderLink) && std::filesystem::exists(simLink); },
                   std::chrono::milliseconds(3000)))
        return;

    std::vector<std::string> args{std::string(VKDORAN_SOURCE_DIR) + "/tests/sim/bootloader_sim.py",
                                  "--device", simLink, "--log", (dir_ / "received.bin").string()};
    args.insert(args.end(), simArgs.begin(), simArgs.end());
    sim_ = std::make_unique<QProcess>();
    sim_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim_->start("/usr/bin/python3", toList(args));
    if (!sim_->waitForStarted(3000)) return;
    ready_ = !waitLine("READY").empty();
}

SimRig::~SimRig() {
    if (sim_ && sim_->state() != QProcess::NotRunning) {
        sim_->closeWriteChannel();
        if (!sim_->waitForFinished(2000)) {
            sim_->kill();
            sim_->waitForFinished(1000);
        }
    }
    if (socat_ && socat_->state() != QProcess::NotRunning) {
        socat_->terminate();
        if (!socat_->waitForFinished(2000)) {
            socat_->kill();
            socat_->waitForFinished(1000);
        }
    }
}

std::string SimRig::loaderDevice() const {
    std::error_code ec;
    return std::filesystem::canonical(dir_ / "loader", ec).string();
}

void SimRig::command(const std::string& line) {
    if (!sim_) return;
    sim_->write(QByteArray::fromStdString(line + "\n"));
    sim_->waitForBytesWritten(1000);
}

std::string SimRig::waitLine(const std::string& prefix, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // What a running event loop already read from the pipe waits in the process's buffer.
        if (sim_) output_ += sim_->readAllStandardOutput().toStdString();
        // Complete lines move from the raw output to the list; each line is returned once.
        for (auto eol = output_.find('\n'); eol != std::string::npos; eol = output_.find('\n')) {
            lines_.push_back({output_.substr(0, eol), false});
            output_.erase(0, eol + 1);
        }
        for (auto& line : lines_)
            if (!line.taken && line.text.rfind(prefix, 0) == 0) {
                line.taken = true;
                return line.text;
            }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (!sim_ || left.count() <= 0) return {};
        if (sim_->waitForReadyRead(static_cast<int>(std::min<long long>(left.count(), 100))))
            output_ += sim_->readAllStandardOutput().toStdString();
        else if (sim_->state() == QProcess::NotRunning)
            return {};
    }
}

std::string SimRig::quit() {
    command("quit");
    auto summary = waitLine("SUMMARY");
    if (sim_) sim_->waitForFinished(2000);
    return summary;
}

PortOpener recordingOpener(std::shared_ptr<WriteLog> log) {
    return [log](const PortCandidate& c, const PortSettings& s,
                 std::string& error) -> std::unique_ptr<SerialPort> {
        auto port = LinkPort::open(c.path, s, error);
        if (!port) return nullptr;
        return std::make_unique<RecordingPort>(std::move(port), log);
    };
}

bool processHolds(const std::string& device) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError).string() == device) return true;
    }
    return false;
}

} // namespace vk::loader::test
