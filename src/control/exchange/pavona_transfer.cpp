/*
 * Copies a list of files from the instrument's memory into a PC folder and reports which were
 * copied, failed or kept. transferFilesTo takes hold of the session, selects the storage once,
 * then handles the entries in order: parseMultiFileEntry splits and checks each, the user is asked
 * about an existing target, and fetchFile streams the block through a PartFile. The folder must be
 * set on the instrument before the fetch, because the data request carries only the file name. A
 * failed entry is noted and the loop goes on.
 */
#include "control/exchange/pavona_transfer.h"

#include "instrument/binary_block.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/drl9676/transfer_state.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/text/format.h"
#include "platform/text/nocase.h"
#include "platform/text/quotable.h"

#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace vk::control {

namespace {

namespace fs = std::filesystem;
using instrument::drl9676::ask;

constexpr std::size_t kPavonaModeReplyBytes = 20;

// A temporary file beside the target that becomes the target only when committed.
class PartFile {
public:
    // mkstemp writes the final name into pattern. path_ stays empty on failure, so the destructor
    // has nothing to remove. Sharing the target's folder keeps the later rename within one
    // directory.
    explicit PartFile(const fs::path& folder) {
        std::string pattern = (folder / ".vkdoran-part-XXXXXX").string();
        fd_ = ::mkstemp(pattern.data());
        if (fd_ >= 0) path_ = pattern;
    }
    ~PartFile() {
        if (fd_ >= 0) ::close(fd_);
        std::error_code ec;
        if (!path_.empty()) fs::remove(path_, ec);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // write may accept only part of the bytes, so the rest is offered again until none is left.
    bool append(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n <= 0) return false;
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
        return true;
    }
    // The data is flushed and the file closed before the rename, so the target name never appears
    // on unflushed contents. The rename replaces an existing target.
    bool commit(const fs::path& target) {
        if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
            fd_ = -1;
            return false;
        }
        fd_ = -1;
        std::error_code ec;
        fs::rename(path_, target, ec);
        if (ec) return false;
        // An empty path tells the destructor that the file now belongs to the target; after a
        // failed rename the path remains and the temporary is removed.
        path_.clear();
        return true;
    }

private:
    int fd_ = -1;
    fs::path path_;
};

// Fetches one file of the current folder into target; true when it arrived whole.
bool fetchFile(link::Session& session, const std::string& name, const fs::path& target) {
    PartFile part(target.parent_path());
    // Tested before the request goes out, so that no unread reply is left in the link.
    if (!part.ok()) return false;
    if (session.write("MMEM:DATA? \"" + name + "\"\r") < 0) return false;
    std::size_t length = 0;
    const link::Status status = instrument::readBlockStreamed(
        session, kMultiFileMaxBytes, [&](std::span<const std::uint8_t> piece) { return part.append(piece); },
        length);
    // A failed block read has drained the link already, so that the next file starts clean.
    if (status != link::kSuccess) return false;
    return part.commit(target);
}

} // namespace

// "/traces/C1.trc" gives "traces" and "C1.trc"; "/C1.trc" has no second slash and gives nullopt.
std::optional<MultiFileEntry> parseMultiFileEntry(std::string_view entry) {
    if (entry.size() < 2 || entry.front() != '/') return std::nullopt;
    const std::size_t slash = entry.find('/', 1);
    if (slash == std::string_view::npos) return std::nullopt;
    MultiFileEntry out{std::string(entry.substr(1, slash - 1)), std::string(entry.substr(slash + 1))};
    // The name must pass through sanitizing unchanged, since the same text names the file on the
    // instrument and on the PC.
    const auto safe = paths::sanitizeFileName(out.name);
    if (out.folder.empty() || !safe || *safe != out.name || out.name.find("..") != std::string::npos)
        return std::nullopt;
    if (!text::isQuotableText(out.folder) || !text::isQuotableText(out.name)) return std::nullopt;
    if (out.folder.find('\\') != std::string::npos) return std::nullopt;
    return out;
}

// Hours are not wrapped into days: 3725 seconds read 01:02:05.
std::string multiFileProgressText(std::string_view fileWord, int index, int count, long long seconds) {
    return fmt::format("{} : {} / {}  -  {:02}:{:02}:{:02}", fileWord, index, count, seconds / 3600,
                       (seconds / 60) % 60, seconds % 60);
}

int transferFilesTo(link::Session& session, const std::vector<std::string>& files, int source,
                    const fs::path& folder, const MultiFileCalls& calls, MultiFileReport& report) {
    using instrument::drl9676::ListeMem;
    report = MultiFileReport{};
    const auto start = clock::current().now();
    const int count = static_cast<int>(files.size());
    link::BusyGuard busy(session.busy());
    instrument::drl9676::TimeoutScope timeout(session, instrument::drl9676::kNormalTimeout);

    const auto mode = ask(session, "DEV:MOD?\r", kPavonaModeReplyBytes);
    std::optional<instrument::drl9676::AcquisitionPause> pause;
    // A recorder keeps recording while its files are copied.
    if (!text::containsNoCase(mode.text, "LOG")) pause.emplace(session, false);
    // Source 0, a negative one or one past the table falls back to entry 1.
    const std::string_view storage =
        source > 0 && static_cast<std::size_t>(source) < ListeMem.size() ? ListeMem[source] : ListeMem[1];
    session.write("MMEM:MSIS " + std::string(storage) + "\r");

    for (int i = 0; i < count; ++i) {
        const std::string& entry = files[static_cast<std::size_t>(i)];
        // Called ahead of the folder test, so the number also advances over entries that are not
        // copied.
        if (calls.progress) {
            const auto elapsed = clock::current().now() - start;
            calls.progress(i + 1, count, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
        }
        if (entry.find('.') == std::string::npos) continue; // a folder, not a file
        const auto parsed = parseMultiFileEntry(entry);
        if (!parsed) {
            report.failed.push_back(entry);
            continue;
        }
        const fs::path target = folder / parsed->name;
        std::error_code ec;
        // Without a confirmReplace callback an existing file is kept.
        if (fs::exists(target, ec) && !(calls.confirmReplace && calls.confirmReplace(target))) {
            report.skipped.push_back(entry);
            continue;
        }
        // Sent for each file because neighbouring entries may lie in different folders.
        if (session.write("MMEM:CDIR \"/" + parsed->folder + "\"\r") < 0 ||
            !fetchFile(session, parsed->name, target)) {
            report.failed.push_back(entry);
            continue;
        }
        ++report.copied;
    }
    return report.failed.empty() ? 0 : -1;
}

} // namespace vk::control
