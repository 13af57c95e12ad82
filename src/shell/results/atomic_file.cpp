#include "shell/results/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <system_error>
#include <unistd.h>

namespace vk::shell {

namespace fs = std::filesystem;

namespace {

// Closes the descriptor and, unless released, removes the temporary file.
class TempFile {
public:
    explicit TempFile(const fs::path& target) {
        std::random_device rd;
        const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = folder / fmt::format(".{}.{:08x}.part", target.filename().string(), rd());
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
    }
    ~TempFile() {
        closeFile();
        if (!kept_) {
            std::error_code ec;
            fs::remove(path_, ec);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool open() const { return fd_ >= 0; }
    const fs::path& path() const { return path_; }

    bool write(std::span<const std::uint8_t> bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return ::fsync(fd_) == 0;
    }
    bool closeFile() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }
    void keep() { kept_ = true; }

private:
    fs::path path_;
    int fd_ = -1;
    bool kept_ = false;
};

} // namespace

bool writeFileReplacing(const fs::path& target, std::span<const std::uint8_t> bytes) {
    TempFile temp(target);
    if (!temp.open() || !temp.write(bytes) || !temp.closeFile()) return false;
    std::error_code ec;
    fs::rename(temp.path(), target, ec);
    if (ec) return false;
    temp.keep();
    return true;
}

} // namespace vk::shell
