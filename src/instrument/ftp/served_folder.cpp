/*
 * Gives access by bare name to the plain files of one folder, and stores new files in it through
 * temporaries. ServedFolder holds the folder open and works relative to that descriptor, checking
 * each name a caller passes before it reaches the file system. A StoreTarget creates its temporary
 * on construction, takes the data through write() and gives it the final name in commit(). If it
 * is destroyed without a commit, the temporary is removed.
 */
#include "instrument/ftp/served_folder.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vk::instrument::ftp {

namespace {

constexpr int kTemporaryAttempts = 16;
constexpr mode_t kFileMode = 0666; // narrowed by the umask

// The form of an upload's temporary (see isUploadTemporary).
constexpr std::string_view kTemporaryPrefix = ".vkdoran-upload-";
constexpr std::string_view kTemporarySuffix = ".part";
constexpr std::size_t kTemporaryRandomWords = 4; // random 32-bit words
constexpr std::size_t kDigitsPerWord = 8;
constexpr std::size_t kTemporaryDigits = kTemporaryRandomWords * kDigitsPerWord;
// 16 + 4 * 8 + 5 = 53 characters, which must stay above the longest name a command may carry.
constexpr std::size_t kTemporaryLength = kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size();
static_assert(kTemporaryLength > kMaxNameLength, "a client could name an upload's temporary");

bool isLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// A name that may be served: one a command may carry, and not an upload's temporary.
bool isServedName(std::string_view name) {
    return isServableName(name) && !isUploadTemporary(name);
}

// A symbolic link is judged as a link, not by its target, so it gives nullopt like a directory or
// a missing name.
std::optional<struct stat> plainFileStat(int dir, const std::string& name) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st;
}

// The date is in local time; tm_year counts from 1900 and tm_mon from 0, hence the additions.
FileFacts factsOf(const struct stat& st) {
    std::tm local{};
    const std::time_t seconds = st.st_mtim.tv_sec;
    localtime_r(&seconds, &local);
    return FileFacts{static_cast<std::uint64_t>(st.st_size), local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday};
}

// The names of every entry of the folder `dir` but "." and "..", in the order read.
std::vector<std::string> entryNames(int dir) {
    std::vector<std::string> names;
    // A descriptor of its own for the reading (closedir closes it).
    const int copy = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Opening "." anew, unlike dup(), gives a read position of its own, so each call lists from
    // the first entry.
    if (copy < 0) return names;
    DIR* d = ::fdopendir(copy);
    if (d == nullptr) {
        ::close(copy);
        return names;
    }
    // From here closedir() releases the descriptor too; until fdopendir() succeeded it had to be
    // closed by hand.
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(d, &::closedir);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

} // namespace

bool isUploadTemporary(std::string_view name) {
    // The exact length is tested first, so the prefix, digits and suffix cannot overlap and the
    // digits fill all the space between.
    if (name.size() != kTemporaryLength || !name.starts_with(kTemporaryPrefix) ||
        !name.ends_with(kTemporarySuffix))
        return false;
    const auto digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
    return std::all_of(digits.begin(), digits.end(), isLowerHexDigit);
}

ServedFolder::ServedFolder(const std::filesystem::path& folder)
    : dir_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

// The type is checked on the opened descriptor, not on the name, so the file checked is the one
// returned even if the name is replaced meanwhile.
link::FileDescriptor ServedFolder::openForReading(const std::string& name) const {
    if (!valid() || !isServedName(name)) return {};
    link::FileDescriptor file(
        ::openat(dir_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // Reads of a plain file do not block anyway; the flag only kept a FIFO from blocking the open.
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::optional<FileFacts> ServedFolder::facts(const std::string& name) const {
    if (!valid() || !isServedName(name)) return std::nullopt;
    const auto st = plainFileStat(dir_.get(), name);
    if (!st) return std::nullopt;
    return factsOf(*st);
}

std::vector<std::string> ServedFolder::plainFileNames() const {
    std::vector<std::string> names;
    if (!valid()) return names;
    for (auto& name : entryNames(dir_.get()))
        if (isServedName(name) && plainFileStat(dir_.get(), name)) names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    return names;
}

// A free name or an existing plain file can be stored to; a directory, a link or any stat error
// other than ENOENT refuses it.
bool ServedFolder::storable(const std::string& name) const {
    if (!valid() || !isServedName(name)) return false;
    struct stat st {};
    if (::fstatat(dir_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// The temporary of a store still running matches as well; with its name gone, that store's
// commit() fails at the rename.
void ServedFolder::removeUploadTemporaries() const {
    if (!valid()) return;
    // unlinkat removes the name itself: a link put there in between is removed, never followed.
    for (const auto& name : entryNames(dir_.get()))
        if (isUploadTemporary(name) && plainFileStat(dir_.get(), name))
            ::unlinkat(dir_.get(), name.c_str(), 0);
}

// The target duplicates the folder's descriptor, so it can outlive the ServedFolder. If no
// temporary can be created, the object still exists but commit() returns false.
StoreTarget::StoreTarget(const ServedFolder& folder, std::string name)
    : dir_(::fcntl(folder.descriptor(), F_DUPFD_CLOEXEC, 0)), name_(std::move(name)) {
    if (!dir_.valid()) return;
    std::random_device seed;
    std::mt19937 gen(seed());
    for (int i = 0; i < kTemporaryAttempts && !file_.valid(); ++i) {
        temporary_ = kTemporaryPrefix;
        // Each word is padded to eight digits, so 0x2a becomes "0000002a"; without the padding the
        // name would miss the length isUploadTemporary expects.
        for (std::size_t w = 0; w < kTemporaryRandomWords; ++w)
            temporary_ += fmt::format("{:0{}x}", static_cast<std::uint32_t>(gen()), kDigitsPerWord);
        temporary_ += kTemporarySuffix;
        file_ = link::FileDescriptor(::openat(
            dir_.get(), temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
        // O_EXCL makes a taken name fail with EEXIST, and only that is worth another random name;
        // other errors would just repeat.
        if (!file_.valid() && errno != EEXIST) break;
    }
    if (!file_.valid()) temporary_.clear();
}

StoreTarget::StoreTarget(StoreTarget&& other) noexcept
    : dir_(std::move(other.dir_)), name_(std::move(other.name_)), temporary_(std::move(other.temporary_)),
      file_(std::move(other.file_)) {
    // A moved-from string may keep its contents, so it is cleared to leave the new object as the
    // only one that names the temporary.
    other.temporary_.clear();
}

StoreTarget::~StoreTarget() {
    discard();
}

// Does nothing after a commit or an earlier discard, since both leave file_ closed; the destructor
// relies on this.
void StoreTarget::discard() {
    if (file_.valid()) {
        file_.reset();
        if (!temporary_.empty()) ::unlinkat(dir_.get(), temporary_.c_str(), 0);
    }
    temporary_.clear();
}

// write() may take only part: if 100000 of 262144 bytes go, the loop goes on with the remaining
// 162144. On false, part of the data may already be in the temporary.
bool StoreTarget::write(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(file_.get(), bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool StoreTarget::commit() {
    if (!file_.valid()) return false;
    // The data is flushed before the rename, so the final name does not come to stand for contents
    // that failed to reach the disk. renameat replaces an existing file in one step; if either
    // call fails, that file stays as it was.
    if (::fsync(file_.get()) != 0 ||
        ::renameat(dir_.get(), temporary_.c_str(), dir_.get(), name_.c_str()) != 0) {
        discard();
        return false;
    }
    file_.reset();
    temporary_.clear();
    return true;
}

} // namespace vk::instrument::ftp
