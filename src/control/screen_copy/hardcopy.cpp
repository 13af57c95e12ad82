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

constexpr int kKt6333TimeoutMs = 30000;
constexpr std::size_t kKt6333BufferBytes = 160000;
constexpr std::array<std::size_t, 3> kSerialReads{60000, 60000, 33718};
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

link::Status DeclencheHardcopy6333(link::Session& session, const std::string& name, bool rs232) {
    const auto target = instrument::drl9676::transferFolderFile(name);
    if (!target) return ds::kBadSecondArgument;
    std::vector<std::uint8_t> buffer(kKt6333BufferBytes, 0);
    std::size_t total = 0;
    link::Status status = link::kSuccess;
    {
        session.setTimeout(kKt6333TimeoutMs);
        instrument::dvKT6333_setHardcopy(session, 6, rs232 ? 1 : 3, name, 1, 0, 1, 1);
        FrontPanelLock lock(session);
        if (rs232) session.setSerialEndIn(link::SerialEndIn::None);
        instrument::dvKT6333_runHardcopy(session, 1);
        const std::vector<std::size_t> reads =
            rs232 ? std::vector<std::size_t>(kSerialReads.begin(), kSerialReads.end())
                  : std::vector<std::size_t>{kKt6333BitmapBytes};
        for (const std::size_t want : reads) {
            std::size_t got = 0;
            status = session.read(std::span(buffer.data() + total, want), got);
            total += got;
            if (status < 0 || got < want) break;
        }
        session.setTimeout(instrument::drl9676::kNormalTimeout);
        if (rs232) {
            clock::sleepMs(kSerialSettleMs);
            session.setSerialEndIn(link::SerialEndIn::TermChar);
            session.write("\n\n");
        }
    }
    if (status < 0) return status;
    if (total < kKt6333BitmapBytes) return link::kErrorTimeout;
    const std::string_view received(reinterpret_cast<const char*>(buffer.data()), total);
    std::size_t start = received.find("BM");
    if (start == std::string_view::npos) start = 0;
    if (!paths::writeFileAtomically(*target, received.substr(start))) return ds::kFileWriteError;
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
