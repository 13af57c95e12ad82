#include "platform/paths/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk::paths {

namespace {

// One read into buffer, retried when a signal interrupts it: the count, 0 at the end, -1 on error.
ssize_t readSome(int fd, void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, count);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Reads into `bytes` (std::string or std::vector<std::uint8_t>) up to maxBytes, its room grown to
// the file's size in one step. Where the file's known size is reached, a small probe tells the
// end from a file that grew, without growing the buffer for it.
template <typename Buffer>
bool readInto(int fd, std::uintmax_t size, bool& ended, Buffer& bytes, std::size_t maxBytes) {
    std::size_t have = bytes.size();
    while (!ended && have < maxBytes) {
        if (have >= size) {
            char probe[4096];
            const ssize_t n = readSome(fd, probe, std::min(sizeof probe, maxBytes - have));
            if (n < 0) return false;
            if (n == 0) {
                ended = true;
                break;
            }
            bytes.insert(bytes.end(), probe, probe + n);
            have += static_cast<std::size_t>(n);
            size = have;
            continue;
        }
        const auto want = static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes));
        bytes.resize(want);
        const ssize_t n = readSome(fd, bytes.data() + have, want - have);
        if (n < 0) {
            bytes.resize(have);
            return false;
        }
        have += static_cast<std::size_t>(n);
        bytes.resize(have);
        if (n == 0) ended = true;
    }
    return true;
}

} // namespace

FileReader::FileReader(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = st.st_size > 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileReader::readUpTo(std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    return fd_ >= 0 && readInto(fd_, size_, ended_, bytes, maxBytes);
}

bool FileReader::readUpTo(std::string& bytes, std::size_t maxBytes) {
    return fd_ >= 0 && readInto(fd_, size_, ended_, bytes, maxBytes);
}

} // namespace vk::paths
