#include "platform/link/fake_session.h"

#include <fmt/format.h>

namespace vk::link {

namespace {

const char* endInName(SerialEndIn mode) {
    switch (mode) {
    case SerialEndIn::None:
        return "none";
    case SerialEndIn::LastBit:
        return "lastbit";
    case SerialEndIn::TermChar:
        return "termchar";
    }
    return "?";
}

const char* flowName(FlowControl flow) {
    switch (flow) {
    case FlowControl::None:
        return "none";
    case FlowControl::XonXoff:
        return "xon/xoff";
    case FlowControl::RtsCts:
        return "rts/cts";
    }
    return "?";
}

} // namespace

class FakeSession final : public Session {
public:
    FakeSession(std::shared_ptr<FakeDevice> device, const std::string& resource)
        : Session(device->interfaceType(), resource), device_(std::move(device)) {
        device_->opened(resource);
    }
    ~FakeSession() override {
        if (isOpen()) device_->closed(attributes());
    }

protected:
    Status sendBytes(std::span<const std::uint8_t> data, std::size_t& written, Deadline) override {
        const Status s = device_->onWrite(data);
        written = s < 0 ? 0 : data.size();
        return s;
    }

    Status receiveBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline, bool& end) override {
        return device_->takeInput(into, max, end);
    }

    void discardInput() override { device_->dropInput(); }
    void drained(std::size_t bytes) override { device_->noteDrained(bytes); }

    Status closeDevice() override {
        device_->closed(currentAttributes());
        return kSuccess;
    }

    Status applyAttribute(Attribute which) override {
        const auto& a = currentAttributes();
        std::string event;
        switch (which) {
        case Attribute::Timeout:
            event = fmt::format("timeout {}", a.timeoutMs);
            break;
        case Attribute::TermChar:
            event = fmt::format("termchar {}", a.termChar);
            break;
        case Attribute::TermCharEnabled:
            event = fmt::format("termchar_en {}", a.termCharEnabled ? 1 : 0);
            break;
        case Attribute::SerialEndIn:
            event = fmt::format("end_in {}", endInName(a.serialEndIn));
            break;
        case Attribute::SuppressEnd:
            event = fmt::format("suppress_end {}", a.suppressEnd ? 1 : 0);
            break;
        case Attribute::BaudRate:
            event = fmt::format("baud {}", a.baudRate);
            break;
        case Attribute::FlowControl:
            event = fmt::format("flow {}", flowName(a.flowControl));
            break;
        case Attribute::Buffers:
            event = "buffers";
            break;
        }
        device_->attributesChanged(event, a);
        return kSuccess;
    }

private:
    std::shared_ptr<FakeDevice> device_;
};

FakeDevice& FakeDevice::expect(std::string write, std::string reply, Status writeStatus) {
    std::lock_guard lock(mutex_);
    script_.push_back({std::move(write), std::move(reply), writeStatus});
    return *this;
}

FakeDevice& FakeDevice::answer(std::string command, std::string reply) {
    std::lock_guard lock(mutex_);
    answers_[std::move(command)] = std::move(reply);
    return *this;
}

FakeDevice& FakeDevice::queue(std::string bytes) {
    std::lock_guard lock(mutex_);
    input_.push_back(std::move(bytes));
    return *this;
}

FakeDevice& FakeDevice::failNextRead(Status status) {
    std::lock_guard lock(mutex_);
    failRead_ = status;
    return *this;
}

std::vector<std::string> FakeDevice::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<std::string> FakeDevice::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> FakeDevice::unexpected() const {
    std::lock_guard lock(mutex_);
    return unexpected_;
}

bool FakeDevice::scriptDone() const {
    std::lock_guard lock(mutex_);
    return script_.empty();
}

int FakeDevice::openCount() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

bool FakeDevice::sessionOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

SessionAttributes FakeDevice::lastAttributes() const {
    std::lock_guard lock(mutex_);
    return attributes_;
}

void FakeDevice::log(std::string event) {
    events_.push_back(std::move(event));
}

Status FakeDevice::onWrite(std::span<const std::uint8_t> data) {
    std::lock_guard lock(mutex_);
    std::string bytes(reinterpret_cast<const char*>(data.data()), data.size());
    log("write " + bytes);
    if (!script_.empty() && script_.front().write == bytes) {
        Step step = std::move(script_.front());
        script_.pop_front();
        if (step.status < 0) return step.status;
        writes_.push_back(bytes);
        if (!step.reply.empty()) input_.push_back(std::move(step.reply));
        return step.status;
    }
    writes_.push_back(bytes);
    if (const auto it = answers_.find(bytes); it != answers_.end()) {
        if (!it->second.empty()) input_.push_back(it->second);
    } else {
        unexpected_.push_back(bytes);
    }
    return kSuccess;
}

Status FakeDevice::takeInput(std::vector<std::uint8_t>& into, std::size_t max, bool& end) {
    std::lock_guard lock(mutex_);
    end = false;
    if (failRead_) {
        const Status s = *failRead_;
        failRead_.reset();
        log(fmt::format("read failed {}", s));
        return s;
    }
    if (input_.empty()) {
        log("read timed out");
        return kErrorTimeout;
    }
    std::string& message = input_.front();
    const std::size_t n = std::min(max, message.size());
    into.insert(into.end(), message.begin(), message.begin() + static_cast<std::ptrdiff_t>(n));
    if (n == message.size()) {
        input_.pop_front();
        end = type_ != InterfaceType::Serial;
    } else {
        message.erase(0, n);
    }
    return kSuccess;
}

void FakeDevice::dropInput() {
    std::lock_guard lock(mutex_);
    input_.clear();
    log("flush input");
}

void FakeDevice::noteDrained(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    log(fmt::format("drain {}", bytes));
}

void FakeDevice::opened(const std::string& resource) {
    std::lock_guard lock(mutex_);
    ++opens_;
    open_ = true;
    attributes_ = SessionAttributes{};
    log("open " + resource);
}

void FakeDevice::closed(const SessionAttributes& attributes) {
    std::lock_guard lock(mutex_);
    open_ = false;
    attributes_ = attributes;
    input_.clear();
    log("close");
}

void FakeDevice::attributesChanged(const std::string& event, const SessionAttributes& attributes) {
    std::lock_guard lock(mutex_);
    attributes_ = attributes;
    log(event);
}

std::unique_ptr<Session> makeFakeSession(std::shared_ptr<FakeDevice> device, const std::string& resource) {
    return std::make_unique<FakeSession>(std::move(device), resource);
}

void FakeResourceManager::add(const std::string& resource, std::shared_ptr<FakeDevice> device) {
    std::lock_guard lock(mutex_);
    devices_[resource] = std::move(device);
}

void FakeResourceManager::addFailure(const std::string& resource, Status status) {
    std::lock_guard lock(mutex_);
    failures_[resource] = status;
}

void FakeResourceManager::setSerialPorts(std::vector<SerialPortInfo> ports) {
    std::lock_guard lock(mutex_);
    ports_ = std::move(ports);
}

void FakeResourceManager::setUsbRaw(std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    usbRaw_ = std::move(names);
}

void FakeResourceManager::setPassThrough(bool on) {
    std::lock_guard lock(mutex_);
    passThrough_ = on;
}

std::vector<std::string> FakeResourceManager::openAttempts() const {
    std::lock_guard lock(mutex_);
    return attempts_;
}

Status FakeResourceManager::open(const std::string& resource, std::unique_ptr<Session>& out,
                                 int openTimeoutMs) {
    std::shared_ptr<FakeDevice> device;
    {
        std::lock_guard lock(mutex_);
        attempts_.push_back(resource);
        if (const auto f = failures_.find(resource); f != failures_.end()) return f->second;
        if (const auto d = devices_.find(resource); d != devices_.end())
            device = d->second;
        else if (!passThrough_)
            return kErrorResourceNotFound;
    }
    if (!device) return openResource(resource, out, openTimeoutMs);
    out = makeFakeSession(std::move(device), resource);
    return kSuccess;
}

std::vector<SerialPortInfo> FakeResourceManager::serialPorts() {
    std::lock_guard lock(mutex_);
    return ports_;
}

std::vector<std::string> FakeResourceManager::findUsbRaw(std::uint16_t) {
    std::lock_guard lock(mutex_);
    return usbRaw_;
}

} // namespace vk::link
