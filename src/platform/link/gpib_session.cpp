#include "platform/link/gpib_session.h"

#include <algorithm>
#include <dlfcn.h>
#include <mutex>

namespace vk::link {

namespace {

// The few entry points of linux-gpib's C interface that a session uses.
struct GpibLibrary {
    using DevFn = int (*)(int, int, int, int, int, int);
    using IoFn = int (*)(int, void*, long);
    using ConstIoFn = int (*)(int, const void*, long);
    using SetFn = int (*)(int, int);
    using ClrFn = int (*)(int);
    using StatusFn = int (*)();
    using CountFn = long (*)();

    void* handle = nullptr;
    DevFn ibdev = nullptr;
    IoFn ibrd = nullptr;
    ConstIoFn ibwrt = nullptr;
    SetFn ibtmo = nullptr;
    SetFn ibeos = nullptr;
    SetFn ibonl = nullptr;
    ClrFn ibclr = nullptr;
    StatusFn threadIbsta = nullptr;
    CountFn threadIbcntl = nullptr;

    bool complete() const {
        return ibdev && ibrd && ibwrt && ibtmo && ibeos && ibonl && ibclr && threadIbsta && threadIbcntl;
    }
};

// Status bits of ibsta.
constexpr int kIbErr = 0x8000;
constexpr int kIbTimo = 0x4000;
constexpr int kIbEnd = 0x2000;
// ibeos mode bits: end reads on the EOS byte.
constexpr int kReos = 0x400;

template <typename T> void bind(void* handle, const char* name, T& fn) {
    fn = reinterpret_cast<T>(::dlsym(handle, name));
}

const GpibLibrary* library() {
    static GpibLibrary lib;
    static std::once_flag once;
    std::call_once(once, [] {
        void* h = ::dlopen("libgpib.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!h) h = ::dlopen("libgpib.so", RTLD_NOW | RTLD_LOCAL);
        if (!h) return;
        lib.handle = h;
        bind(h, "ibdev", lib.ibdev);
        bind(h, "ibrd", lib.ibrd);
        bind(h, "ibwrt", lib.ibwrt);
        bind(h, "ibtmo", lib.ibtmo);
        bind(h, "ibeos", lib.ibeos);
        bind(h, "ibonl", lib.ibonl);
        bind(h, "ibclr", lib.ibclr);
        bind(h, "ThreadIbsta", lib.threadIbsta);
        bind(h, "ThreadIbcntl", lib.threadIbcntl);
    });
    return lib.complete() ? &lib : nullptr;
}

// The smallest of the library's time-out steps (TNONE ... T1000s) that is at least ms.
int timeoutCode(long long ms) {
    static constexpr long long kStepsMicro[] = {
        0,      10,     30,      100,     300,      1000,     3000,      10000,     30000,
        100000, 300000, 1000000, 3000000, 10000000, 30000000, 100000000, 300000000, 1000000000};
    const long long us = std::max<long long>(ms, 1) * 1000;
    for (int i = 1; i < 18; ++i)
        if (kStepsMicro[i] >= us) return i;
    return 17;
}

class GpibSession final : public Session {
public:
    GpibSession(const GpibLibrary& lib, int ud, std::string resourceName)
        : Session(InterfaceType::Gpib, std::move(resourceName)), lib_(lib), ud_(ud) {}
    ~GpibSession() override {
        if (ud_ >= 0) lib_.ibonl(ud_, 0);
    }

protected:
    Status sendBytes(std::span<const std::uint8_t> data, std::size_t& written, Deadline deadline) override {
        setDeviceTimeout(deadline);
        const int sta = lib_.ibwrt(ud_, data.data(), static_cast<long>(data.size()));
        written = static_cast<std::size_t>(std::max(0L, lib_.threadIbcntl()));
        if (sta & kIbTimo) return kErrorTimeout;
        if (sta & kIbErr) return kErrorIo;
        return kSuccess;
    }

    Status receiveBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline,
                        bool& end) override {
        setDeviceTimeout(deadline);
        const std::size_t old = into.size();
        into.resize(old + max);
        const int sta = lib_.ibrd(ud_, into.data() + old, static_cast<long>(max));
        const long n = std::clamp(lib_.threadIbcntl(), 0L, static_cast<long>(max));
        into.resize(old + static_cast<std::size_t>(n));
        if (n > 0) {
            end = (sta & kIbEnd) != 0;
            return kSuccess;
        }
        into.resize(old);
        if (sta & kIbTimo) return kErrorTimeout;
        if (sta & kIbErr) return kErrorIo;
        end = (sta & kIbEnd) != 0;
        return kSuccess;
    }

    void discardInput() override {}

    Status closeDevice() override {
        const int sta = lib_.ibonl(ud_, 0);
        ud_ = -1;
        return (sta & kIbErr) ? kErrorIo : kSuccess;
    }

    Status applyAttribute(Attribute which) override {
        if (which != Attribute::TermChar && which != Attribute::TermCharEnabled) return kSuccess;
        const auto& a = currentAttributes();
        const int mode = a.termCharEnabled ? (kReos | a.termChar) : 0;
        return (lib_.ibeos(ud_, mode) & kIbErr) ? kErrorIo : kSuccess;
    }

private:
    void setDeviceTimeout(Deadline deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        lib_.ibtmo(ud_, timeoutCode(left.count()));
    }

    const GpibLibrary& lib_;
    int ud_;
};

} // namespace

bool gpibAvailable() {
    return library() != nullptr;
}

Status openGpibSession(int board, int primaryAddress, int secondaryAddress, const std::string& resourceName,
                       std::unique_ptr<Session>& out) {
    const GpibLibrary* lib = library();
    if (!lib) return kErrorGpibUnavailable;
    // Secondary addresses are passed as 0x60 + n; 0 means none. EOI is sent with the last byte.
    const int sad = secondaryAddress >= 0 ? 0x60 + secondaryAddress : 0;
    const int ud = lib->ibdev(board, primaryAddress, sad, timeoutCode(2000), 1, 0);
    if (ud < 0) return kErrorResourceNotFound;
    out = std::make_unique<GpibSession>(*lib, ud, resourceName);
    return kSuccess;
}

} // namespace vk::link
