/*
 * Moves one file between the PC and the instrument, in the direction the caller gives. An upload
 * lists the instrument's files, deletes the old copy, sends the data in one command and lists
 * again to see that it was kept. A download settles the PC target before it requests the data
 * block, then writes the block without its line end. Both check the name before the first command,
 * take their variants from the shared SetUp flags and transfer state, and rely on scope objects to
 * put back the time-out, the busy state and the acquisition on every return.
 */
#include "instrument/drl9676/file_transfer.h"

#include "instrument/binary_block.h"
#include "instrument/driver_status.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "platform/clock/clock.h"
#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"
#include "platform/text/format.h"
#include "platform/text/nocase.h"
#include "platform/text/quotable.h"

#include <vector>

namespace vk::instrument {

namespace {

namespace ds = driver_status;

constexpr int kCatalogueTimeoutMs = 15000;
constexpr int kLongTimeoutMs = 60000;
// Ends the save dialog loop when the user keeps declining to overwrite; reaching the limit counts
// as a cancel.
constexpr int kMaxSaveDialogRounds = 100;
// PC files of these sizes already start with their own block header.
constexpr std::size_t kFilesWithHeader[] = {200042, 10041, 1646, 44051};

// The command that stores data under name: with a block header of its own unless the file
// carries one already.
std::string dataCommandPrefix(const std::string& name, std::size_t size) {
    std::string prefix = "MMEM:DATA " + text::inQuotes(name) + ",";
    // Only the exact size is compared, not the content: a file of 1646 bytes goes out without an
    // added header, one of 1647 bytes gets one.
    for (const std::size_t s : kFilesWithHeader)
        if (s == size) return prefix;
    // The header is '#', the number of digits in the size, then the size itself: 1234 bytes give
    // "#41234".
    const std::string digits = text::fmtInt(static_cast<long long>(size));
    return prefix + "#" + text::fmtInt(static_cast<long long>(digits.size())) + digits;
}

link::Status upload(link::Session& session, const std::string& pcPath) {
    const auto& setUp = instrumentGlobals().SetUp;
    const bool pavona = setUp.pavonaIV != 0;
    const auto name =
        drl9676::uploadName(pcPath, setUp.quillaven != 0, pavona, drl9676::transferState().valNumFichier);
    if (!name) return ds::kBadSecondArgument;
    // The PC file is read before anything is sent: a file that cannot be sent deletes nothing on
    // the instrument. It must fit the work buffer with the command around it.
    const auto data = paths::readWholeFile(pcPath, drl9676::kWorkBufferSize + 1);
    if (!data) return ds::kFileOpenError;
    std::string command = dataCommandPrefix(*name, data->size());
    // The 1 stands for the closing carriage return. A command that fills the work buffer exactly
    // still passes.
    if (command.size() + data->size() + 1 > drl9676::kWorkBufferSize) return ds::kFileOpenError;
    command += *data;
    command += '\r';

    link::BusyGuard busy(session.busy());
    drl9676::TimeoutScope timeout(session, drl9676::kNormalTimeout);
    if (setUp.storageChoiceAvailable) {
        link::Status s = session.write("MMEM:MSIS LOCAL\r");
        if (s < 0) return s;
        if (pavona && (s = session.write("MMEM:CDIR \"/traces\"\r")) < 0) return s;
    }
    session.setTimeout(kCatalogueTimeoutMs);
    const drl9676::Reply listing =
        drl9676::ask(session, "MMEM:CAT?\r", drl9676::kCatalogueReadSize, drl9676::kCatalogueWaitMs);
    if (listing.status < 0) return listing.status;
    // The user is asked only when the name is already listed. A refusal returns 0, like a
    // completed upload, and nothing has been deleted by then.
    if (drl9676::listingHolds(listing.text, *name) && !instrumentHooks().confirmReplace()) return 0;

    WaitCursorScope cursor;
    // Sent whether or not the name was listed. The *OPC? reply holds back the next step until the
    // deletion is done.
    const drl9676::Reply deleted =
        drl9676::ask(session, "MMEM:DEL " + text::inQuotes(*name) + "\r*OPC?\r", 10);
    if (deleted.status < 0) return deleted.status;
    // Declared after the busy guard and the time-out scope, so it is destroyed before them: the
    // restart command goes out while the session is still marked busy.
    drl9676::AcquisitionPause pause(session, true);
    if (pause.status() < 0) return pause.status();

    session.setTimeout(kLongTimeoutMs);
    link::Status s = session.write(command);
    if (s < 0) return s;
    session.setTimeout(kCatalogueTimeoutMs);
    // Gives the instrument half a second after the data before the catalogue is requested; ask()
    // then waits as long again before it reads.
    clock::sleepMs(drl9676::kCatalogueWaitMs);
    const drl9676::Reply after =
        drl9676::ask(session, "\rMMEM:CAT?\r", drl9676::kCatalogueReadSize, drl9676::kCatalogueWaitMs);
    // A file the instrument did not keep means its memory is full.
    if (after.text.empty() || !drl9676::listingHolds(after.text, *name)) return ds::kMemoryFull;
    return 0;
}

// Where a download of this kind goes; nullopt when the user cancelled the choice (kind 4) or
// nothing usable is left of the name.
std::optional<std::filesystem::path> downloadTarget(const std::string& name, int kind, bool pavona,
                                                    bool& cancelled) {
    cancelled = false;
    switch (static_cast<drl9676::DownloadKind>(kind)) {
    case drl9676::DownloadKind::Setup:
    case drl9676::DownloadKind::ScreenCopy: {
        const auto local = drl9676::stemTransferName(name, pavona);
        if (!local) return std::nullopt;
        return drl9676::transferFolderFile(*local);
    }
    case drl9676::DownloadKind::ChosenFile: {
        // A name that cannot be made into a usable PC file name is replaced by the transfer file's
        // name as the proposal.
        const std::string proposed =
            paths::sanitizeFileName(name).value_or(std::string(drl9676::kTransferFileName));
        for (int round = 0; round < kMaxSaveDialogRounds; ++round) {
            const auto chosen = instrumentHooks().chooseSaveFile(proposed);
            if (!chosen) break;
            std::error_code ec;
            // A new file is accepted at once, an existing one only after confirmation; a refusal
            // opens the chooser again.
            if (!std::filesystem::exists(*chosen, ec) || instrumentHooks().confirmReplace()) return chosen;
        }
        cancelled = true;
        return std::nullopt;
    }
    // These kinds share the one transfer file, so each such download replaces the one before it.
    default:
        return drl9676::transferFile();
    }
}

link::Status download(link::Session& session, const std::string& name, int storage, int kind,
                      bool deleteAfter) {
    const auto& setUp = instrumentGlobals().SetUp;
    const bool pavona = setUp.pavonaIV != 0;
    // The storage number indexes ListeMem when the storage command is built, so it has to be in
    // range before that.
    if (storage < 0 || static_cast<std::size_t>(storage) >= drl9676::ListeMem.size())
        return ds::kBadThirdArgument;
    if (name.empty() || !text::isQuotableText(name)) return ds::kBadSecondArgument;
    const std::string memoFolder(text::fmtUntil(drl9676::transferState().MemoTag, '_'));
    const bool changeFolder = pavona && kind == static_cast<int>(drl9676::DownloadKind::ChosenFile);
    // The folder goes between quotes in the MMEM:CDIR command, so it has to pass the same test as
    // the file name, though only when that command will be sent.
    if (changeFolder && !text::isQuotableText(memoFolder)) return ds::kBadSecondArgument;
    const std::string storageCommand = "MMEM:MSIS " + std::string(drl9676::ListeMem[storage]) + "\r";
    {
        // This guard ends before the target is chosen, so the session is not marked busy while a
        // dialog waits for the user. A second guard covers the fetch.
        link::BusyGuard busy(session.busy());
        if (setUp.storageChoiceAvailable) {
            const link::Status s = session.write(storageCommand);
            if (s < 0) return s;
        }
        // With pavonaIV set the listing is skipped, so a missing file is not noticed before its
        // data is requested.
        if (!pavona) {
            link::Status s = session.write("MMEM:CAT?\r");
            if (s < 0) return s;
            session.setSuppressEnd(true);
            session.setTermCharEnabled(true);
            std::string listing;
            {
                drl9676::TimeoutScope timeout(session, kLongTimeoutMs);
                s = session.read(listing, drl9676::kCatalogueReadSize);
            }
            session.setSuppressEnd(false);
            session.setTermCharEnabled(false);
            // The listing's read ended on the line feed: what follows it is dropped, so that the
            // next reply is read from its start.
            session.flush(link::kFlushAllInput);
            // The status is examined only after both read settings are switched off again and the
            // input is flushed, so that a failed read does not leave them in force for later
            // commands.
            if (s < 0) return s;
            if (!drl9676::listingHolds(listing, name)) return ds::kFileNotFound;
        }
    }
    bool cancelled = false;
    const auto target = downloadTarget(name, kind, pavona, cancelled);
    // A cancel returns 0 before the fetch, and the instrument's file is kept even when deleteAfter
    // was asked for.
    if (cancelled) return 0;
    if (!target) return ds::kBadSecondArgument;

    link::BusyGuard busy(session.busy());
    drl9676::TimeoutScope timeout(session, drl9676::kNormalTimeout);
    const drl9676::Reply mode = drl9676::ask(session, "DEV:MOD?\r", 20);
    if (mode.status < 0) return mode.status;
    // Stays empty for a logger. Otherwise it lives until the function returns, so a running
    // acquisition restarts only after the optional deletion.
    std::optional<drl9676::AcquisitionPause> pause;
    // A logger keeps recording while its file is fetched.
    if (!text::containsNoCase(mode.text, "LOG")) {
        pause.emplace(session, false);
        if (pause->status() < 0) return pause->status();
    }
    if (changeFolder) {
        link::Status s = session.write(storageCommand);
        if (s < 0 || (s = session.write("MMEM:CDIR " + text::inQuotes(memoFolder) + "\r")) < 0) return s;
    }
    link::Status status = session.write("MMEM:DATA? " + text::inQuotes(name) + "\r");
    if (status < 0) return status;
    std::vector<std::uint8_t> buffer(drl9676::kWorkBufferSize);
    std::size_t count = 0;
    status = dvDRL9676_Read_Binary_Data(session, buffer, count);
    if (status != link::kSuccess && status != link::kSuccessMaxCount) {
        session.drainAndFlush(); // the block reader drained already; a late rest goes too
        // The block reader's own code is replaced by a plain -1, so callers cannot tell one read
        // failure from another.
        status = -1;
    } else {
        // The last two bytes received are the line end: a count of 1002 writes 1000 bytes. A count
        // of 0 or 1 gives an empty file, where a bare subtraction would wrap around to a huge
        // unsigned size.
        const std::size_t size = count >= 2 ? count - 2 : 0;
        // Blanks the first byte of a trace when upperLine is set. The name test ignores case, so
        // "/tmp/________.trc" qualifies too, and the size test leaves an empty block alone.
        if (setUp.upperLine && size > 0 && text::containsNoCase(name, ".TRC")) buffer[0] = ' ';
        if (!paths::writeFileAtomically(*target, std::span<const std::uint8_t>(buffer.data(), size)))
            status = ds::kFileWriteError;
    }
    if (deleteAfter) {
        drl9676::TimeoutScope deleting(session, kCatalogueTimeoutMs);
        // The reply is read so that it does not linger on the link; its status is not used, and
        // the caller gets the status of the transfer itself.
        drl9676::ask(session, "MMEM:DEL " + text::inQuotes(name) + "\r*OPC?\r", 10);
    }
    return status;
}

} // namespace

// Any direction other than 0 uploads: fileName is then a PC path, and storage, kind and
// deleteAfter have no effect. With 0 it is the file's name on the instrument.
link::Status dvDRL9676_fileTransfer(link::Session& session, const std::string& fileName, int storage,
                                    int direction, int kind, int deleteAfter) {
    if (direction != 0) return upload(session, fileName);
    return download(session, fileName, storage, kind, deleteAfter != 0);
}

} // namespace vk::instrument
