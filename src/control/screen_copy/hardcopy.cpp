#include "control/screen_copy/hardcopy.h"

#include "instrument/driver_status.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/drl9676/file_transfer.h"
#include "instrument/drl9676/instrument_names.h"
#include "instrument/drl9676/settings_commands.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt6333/dvkt6333.h"
#include "platform/clock/clock.h"
#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"
#include "platform/text/nocase.h"

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace vk::control {

namespace {

namespace fs = std::filesystem;
namespace ds = instrument::driver_status;
using instrument::drl9676::ask;

constexpr std::size_t kKt6333BufferBytes = 160000;
constexpr int kSerialSettleMs = 1000;
constexpr int kOpcTimeoutMs = 15000;
constexpr int kWriteWaitMs = 7000;
constexpr std::size_t kShortReply = 100;
constexpr std::size_t kErrorReply = 50;

// Locks the KT6333 front panel for a scope.
class FrontPanelLock {
public:
    explicit FrontPanelLock(link::Session& session) : session_(session) {
        instrument::dvKT6333_frontPanLock(session_, 1);
    }
    ~FrontPanelLock() { instrument::dvKT6333_frontPanLock(session_, 0); }
    FrontPanelLock(const FrontPanelLock&) = delete;
    FrontPanelLock& operator=(const FrontPanelLock&) = delete;

private:
    link::Session& session_;
};

std::string withExtension(const std::string& name, std::string_view extension) {
    return std::string(instrument::drl9676::stemOf(name)) + std::string(extension);
}

} // namespace

Kt6333HardcopyTiming& kt6333HardcopyTiming() {
    static Kt6333HardcopyTiming timing;
    return timing;
}

namespace {

// The smallest bitmap taken from its header: a file header and an information header.
constexpr std::size_t kSmallestBitmap = 54;
constexpr std::size_t kSizeFieldEnd = 6; // "BM" and the 32-bit size

// Where the image ends in what has arrived: the end of the first "BM" whose header gives a
// plausible size, once its size field is in. More tells how many bytes may still be read without
// passing the end of an image that has not been found yet.
struct ImageEnd {
    std::optional<std::size_t> end;
    std::size_t start = 0;
    std::size_t more = 0;
};

ImageEnd findImageEnd(std::span<const std::uint8_t> received) {
    const std::string_view text(reinterpret_cast<const char*>(received.data()), received.size());
    for (std::size_t at = text.find("BM"); at != std::string_view::npos; at = text.find("BM", at + 1)) {
        if (received.size() - at < kSizeFieldEnd)
            return {std::nullopt, 0, at + kSizeFieldEnd - received.size()};
        const std::uint32_t size = static_cast<std::uint32_t>(received[at + 2]) |
                                   static_cast<std::uint32_t>(received[at + 3]) << 8 |
                                   static_cast<std::uint32_t>(received[at + 4]) << 16 |
                                   static_cast<std::uint32_t>(received[at + 5]) << 24;
        if (size >= kSmallestBitmap && size <= kKt6333BitmapBytes) return {at + size, at, 0};
    }
    // An image not found yet starts at the last byte at the earliest and is no smaller than a bare
    // header.
    return {std::nullopt, 0, kSmallestBitmap - 1};
}

// Where the image lies in the buffer.
struct ImageSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Reads the image into buffer; total counts the bytes received. The last read's status, or a
// failure.
link::Status readImage(link::Session& session, std::vector<std::uint8_t>& buffer, std::size_t& total,
                       ImageSpan& image) {
    link::Status status = link::kSuccess;
    for (;;) {
        const auto where = findImageEnd(std::span(buffer.data(), total));
        std::size_t goal = 0;
        if (where.end) {
            goal = *where.end;
        } else if (total >= kKt6333BitmapBytes) {
            // No usable header: the fixed image size has arrived; the image runs from the first
            // "BM" (from the start without one) to the end of what arrived.
            const std::string_view text(reinterpret_cast<const char*>(buffer.data()), total);
            const std::size_t first = text.find("BM");
            image = {first == std::string_view::npos ? 0 : first, total};
            return status;
        } else if (where.more < kSmallestBitmap - 1) {
            goal = total + where.more; // the size field of a "BM" just found
        } else {
            goal = std::min(total + where.more, kKt6333BitmapBytes);
        }
        if (goal > buffer.size()) return ds::kReplyNotUnderstood;
        if (goal <= total) {
            image = {where.start, goal};
            return status;
        }
        std::size_t got = 0;
        status = session.read(std::span(buffer.data() + total, goal - total), got);
        total += got;
        if (status < 0) return status;
        if (got == 0) return link::kErrorTimeout;
    }
}

} // namespace

link::Status DeclencheHardcopy6333(link::Session& session, const std::string& name, bool rs232) {
    const auto target = instrument::drl9676::transferFolderFile(name);
    if (!target) return ds::kBadSecondArgument;
    std::vector<std::uint8_t> buffer(kKt6333BufferBytes, 0);
    std::size_t total = 0;
    ImageSpan image;
    link::Status status = link::kSuccess;
    {
        session.setTimeout(kt6333HardcopyTiming().timeoutMs);
        instrument::dvKT6333_setHardcopy(session, 6, rs232 ? 1 : 3, name, 1, 0, 1, 1);
        FrontPanelLock lock(session);
        if (rs232) session.setSerialEndIn(link::SerialEndIn::None);
        instrument::dvKT6333_runHardcopy(session, 1);
        status = readImage(session, buffer, total, image);
        // An image that did not complete: what is still arriving is not the next reply.
        if (status < 0 && total > 0) {
            session.drainAndFlush();
            status = ds::kReplyNotUnderstood;
        }
        session.setTimeout(instrument::drl9676::kNormalTimeout);
        if (rs232) {
            clock::sleepMs(kSerialSettleMs);
            session.setSerialEndIn(link::SerialEndIn::TermChar);
            session.write("\n\n");
        }
    }
    if (status < 0) return status;
    const std::string_view bitmap(reinterpret_cast<const char*>(buffer.data()) + image.start,
                                  image.end - image.start);
    if (!paths::writeFileAtomically(*target, bitmap)) return ds::kFileWriteError;
    return status;
}

link::Status DeclencheHardcopyDRL9676(link::Session& session, const std::string& name) {
    const auto& setUp = instrument::instrumentGlobals().SetUp;
    const bool pavona = setUp.pavonaIV != 0;
    const bool quillaven = setUp.quillaven != 0;
    const auto target = instrument::drl9676::transferFolderFile(name);
    if (!target) return ds::kBadSecondArgument;
    int storage = 1;
    std::string fileName;
    {
        link::BusyGuard busy(session.busy());
        if (pavona) {
            session.write("*CLS\r:MMEM:MSIS SDCARD\r");
            const auto error = ask(session, "SYST:ERR?\r", kErrorReply);
            if (text::containsNoCase(error.text, "No error")) {
                storage = 2;
            } else {
                session.write("MMEM:MSIS LOCAL\r"); // no usable card: the internal memory
            }
            fileName = withExtension(name, ".png");
            session.write("MMEM:CDIR \"/screenshots\"\r");
            const link::Status s = session.write("HCOP:SDUMP \"" + fileName + "\"\r");
            if (s < 0) return s;
        } else {
            if (!quillaven) {
                fileName = withExtension(name, ".BMP");
                const link::Status s = instrument::dvDRL9676_setHardcopy(
                    session, instrument::drl9676::kHardcopyBmp, 0, fileName, 1);
                if (s < 0) return s;
            }
            const link::Status s = instrument::dvDRL9676_runHardcopy(session, 1);
            if (s < 0) return s;
        }
        if (quillaven) {
            {
                instrument::drl9676::TimeoutScope timeout(session, kOpcTimeoutMs);
                ask(session, "*OPC?\r", kShortReply);
            }
            const auto reply = ask(session, "HCOP:SDUMP?\r", kShortReply);
            if (reply.status < 0) return reply.status;
            fileName = reply.text.size() > 2 ? reply.text.substr(0, reply.text.size() - 2) : reply.text;
        } else {
            clock::sleepMs(kWriteWaitMs);
        }
    }
    link::Status status = instrument::dvDRL9676_fileTransfer(session, fileName, storage, 0, 2, 1);
    if (status == ds::kFileNotFound) status = ds::kMemoryFull;
    if (status < 0 || !quillaven) return status;
    // The handheld chose the name: its copy takes the transfer name, in the work folder.
    const auto fetchedName = instrument::drl9676::stemTransferName(fileName, false);
    if (!fetchedName) return ds::kBadSecondArgument;
    const fs::path fetched = paths::workFolder() / *fetchedName;
    if (fetched == *target) return status;
    std::error_code ec;
    fs::rename(fetched, *target, ec);
    return ec ? ds::kFileWriteError : status;
}

} // namespace vk::control
