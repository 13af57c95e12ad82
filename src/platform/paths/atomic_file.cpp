#include "platform/paths/atomic_file.h"

#include "platform/paths/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vk::paths {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

// Removes the temporary unless released (after a successful rename).
class TempGuard {
public:
    explicit TempGuard(std::string path) : path_(std::move(path)) {}
    ~TempGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;
    void release() { path_.clear(); }

private:
    std::string path_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// New files take the usual mode, less the umask (which the kernel applies at creation).
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
// Links followed before a path counts as a loop.
constexpr int kMaxLinkHops = 40;

// The file a path finally names, its symbolic links followed (relative ones from their own
// folder); the last one may name a file that does not exist yet. Nothing for a loop.
std::optional<std::filesystem::path> resolveLinks(std::filesystem::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
        const auto to = std::filesystem::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return std::nullopt;
}

// Whether we may write to a file or folder. The superuser is held to the mode bits too: a file or
// folder without any write bit was made read-only on purpose.
bool mayWrite(const std::filesystem::path& path, const struct stat& st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

struct Temporary {
    int fd;
    std::string path;
};

// A new file named prefix + six random characters, made with mode (less the umask).
std::optional<Temporary> createTemporary(const std::string& prefix, mode_t mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random(std::random_device{}());
    static std::mutex randomMutex;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = prefix;
        {
            std::lock_guard lock(randomMutex);
            for (int i = 0; i < 6; ++i)
                path.push_back(kLetters[random() % (sizeof kLetters - 1)]);
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return Temporary{fd, std::move(path)};
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// Writes the whole new content over the file itself (its identity, mode and links stay). The
// content is complete in memory before the first byte is written, so only a failure during the
// write itself can leave the file part old, part new.
bool rewriteInPlace(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
    Fd fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    if (!writeAll(fd.get(), bytes)) return false;
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) return false;
    if (durability == Durability::Durable && ::fsync(fd.get()) != 0) return false;
    return fd.close();
}

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileReader reader(file);
    std::string out;
    if (!reader.isOpen() || !reader.readUpTo(out, maxBytes)) return std::nullopt;
    return out;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
    const auto target = resolveLinks(file);
    if (!target) return false;
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return false;
    const std::filesystem::path folder = target->has_parent_path() ? target->parent_path() : ".";
    struct stat dir {};
    const bool folderWritable = ::stat(folder.c_str(), &dir) == 0 && mayWrite(folder, dir);
    if (exists) {
        if (!S_ISREG(st.st_mode) || !mayWrite(*target, st)) return false;
        // A file with other names, or in a folder where nothing new can be made, is rewritten
        // where it is.
        if (st.st_nlink > 1 || !folderWritable) return rewriteInPlace(*target, bytes, durability);
    } else if (!folderWritable) {
        return false;
    }
    // Built by appending: GCC 12 misreads `"." + std::string` at -O3 as an overlapping copy.
    std::string hidden(1, '.');
    hidden += target->filename().string();
    hidden += '.';
    const std::string name = (folder / hidden).string();
    auto temp = createTemporary(name, exists ? S_IRUSR | S_IWUSR : kNewFileMode);
    if (!temp) return false;
    Fd fd(temp->fd);
    TempGuard guard(temp->path);
    if (!writeAll(fd.get(), bytes)) return false;
    if (exists) {
        // The replacement keeps the owner (when allowed) and the mode of the file it replaces.
        if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
            // Not allowed: the new file is ours, as any file we make.
        }
        if (::fchmod(fd.get(), st.st_mode & 07777) != 0) return false;
    }
    if (durability == Durability::Durable && ::fsync(fd.get()) != 0) return false;
    if (!fd.close()) return false;
    // A rename over an existing file makes some file systems (ext4) push the new content to the
    // disk at once. A scratch copy swaps places with the file it replaces instead, the same
    // all-or-nothing change for readers; the old content, now under the temporary's name, goes
    // with the temporary. Where the file system cannot swap, it is renamed over it.
    if (exists && durability == Durability::Scratch &&
        ::renameat2(AT_FDCWD, temp->path.c_str(), AT_FDCWD, target->c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (std::rename(temp->path.c_str(), target->c_str()) != 0) return false;
    guard.release();
    if (durability == Durability::Scratch) return true;
    // Make the rename itself durable.
    Fd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return true;
}

bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         Durability durability) {
    return writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), durability);
}

} // namespace vk::paths
