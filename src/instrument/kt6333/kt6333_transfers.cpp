// KT6333 transfers: a channel's trace to a file or memory, a trace file into a trace memory, the
// setup to and from a file or memory, and file copies between the memories and the PC.
#include "instrument/driver/block_header.h"
#include "instrument/driver/catalogue_names.h"
#include "instrument/driver/driver_io.h"
#include "instrument/driver/session_scopes.h"
#include "instrument/driver_status.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument/kt6333/kt6333_names.h"
#include "instrument/kt6333/kt6333_tables.h"
#include "platform/paths/atomic_file.h"
#include "platform/text/format.h"
#include "platform/text/quotable.h"
#include "platform/text/scan.h"

#include <system_error>

namespace vk::instrument {

namespace fs = std::filesystem;

namespace {
// Limits for a whole command: prefix, stored block and closing newline together.
// dvKT6333_writeFileToMem and dvKT6333_saveSetup subtract the prefix and newline and pass the rest
// to readStored.
constexpr std::size_t kTraceCommandBytes = 12000;
constexpr std::size_t kSetupCommandBytes = 1000;
constexpr int kTraceTimeoutMs = 8000;
constexpr int kSendTimeoutMs = 20000;
constexpr int kFetchTimeoutMs = 100000;

// Accepts 1 and 2 only. Selector 0, the PC, is refused, so callers test for kMemoryPc separately;
// memoryName indexes the table unchecked and relies on this test.
bool validMemory(int memory) {
    return memory >= 1 && memory < static_cast<int>(kt6333::kMemories.size());
}

std::string_view memoryName(int memory) {
    return kt6333::kMemories[static_cast<std::size_t>(memory)];
}

// The error_code overload reports failure without throwing; a path whose state cannot be
// determined counts as absent.
bool fileExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

link::Status catalogue(link::Session& session, int memory, std::string& reply) {
    return query(session, "MMEM:CAT? " + text::inQuotes(memoryName(memory)) + "\n", kt6333::kWorkBufferBytes,
                 reply);
}

// Makes room for name in memory: kFileExists without overwrite, else the old file is deleted.
link::Status makeRoom(link::Session& session, int memory, const std::string& name, bool overwrite) {
    std::string listing;
    link::Status s = catalogue(session, memory, listing);
    if (s < 0) return s;
    if (!catalogueHolds(listing, name, NameCase::Ignored)) return s;
    if (!overwrite) return driver_status::kFileExists;
    return sendCommand(session,
                       "MMEM:DEL " + text::inQuotes(name) + "," + text::inQuotes(memoryName(memory)) + "\n");
}

// Counterpart of makeRoom for a file about to be read: a missing one gives kFileNotFound before a
// load, copy or fetch command is sent.
link::Status mustBeListed(link::Session& session, int memory, const std::string& name) {
    std::string listing;
    const link::Status s = catalogue(session, memory, listing);
    if (s < 0) return s;
    return catalogueHolds(listing, name, NameCase::Ignored) ? s : driver_status::kFileNotFound;
}

// Sends `query` and reads the block it answers (serial: end-of-read mode off meanwhile).
link::Status fetchBlock(link::Session& session, const std::string& command, int timeoutMs,
                        std::string& block) {
    // Both guards last until the function returns, so they cover the command as well as the read,
    // and they end in reverse order on the early return too.
    ScopedTimeout timeout(session, timeoutMs, kt6333::kUsualTimeoutMs);
    ScopedBinaryReads binary(session);
    const link::Status s = sendCommand(session, command);
    if (s < 0) return s;
    return dvKT6333_Read_Binary_Data(session, block);
}

// The block without its trailing bytes (the header and L data bytes), or its data alone.
std::string_view blockPart(const std::string& block, bool withHeader) {
    // The length comes from the header in both cases, so block must begin with one. For "#3500"
    // the header takes 5 bytes: with it the view is bytes 0 to 504, without it 5 to 504. The view
    // points into block, which must outlive it.
    const auto header = parseBlockHeader(block);
    const std::size_t from = withHeader ? 0 : header->headerBytes();
    return std::string_view(block).substr(from, header->headerBytes() + header->length - from);
}

// The stored form of a trace or setup file on the PC, at most limit bytes.
link::Status readStored(const fs::path& file, std::size_t limit, std::string& bytes) {
    if (!fileExists(file)) return driver_status::kFileNotFound;
    const auto data = paths::readWholeFile(file, kt6333::kWorkBufferBytes);
    if (!data) return driver_status::kFileOpenError;
    const auto block =
        kt6333::storedBlock(std::span(reinterpret_cast<const std::uint8_t*>(data->data()), data->size()));
    if (block.status < 0) return block.status;
    // Only the block counts towards limit, not extra bytes behind it in the file. It is then
    // copied out, because block.bytes points into data, which ends with this function.
    if (block.bytes.size() > limit) return driver_status::kWrongFileKind;
    bytes.assign(reinterpret_cast<const char*>(block.bytes.data()), block.bytes.size());
    return link::kSuccess;
}

link::Status writePcFile(const fs::path& file, std::string_view bytes) {
    return paths::writeFileAtomically(file, bytes) ? link::kSuccess : driver_status::kFileWriteError;
}
} // namespace

link::Status dvKT6333_readChToFile(link::Session& session, int channel, int memory,
                                   const std::string& fileName, bool overwrite) {
    if (channel < 1 || channel > kt6333::kChannels) return driver_status::kBadSecondArgument;
    if (memory != kt6333::kMemoryPc && !validMemory(memory)) return driver_status::kBadThirdArgument;
    const std::string ch = text::fmtInt(channel);
    std::string reply;
    link::Status s = query(session, "INP" + ch + ":STAT?\n", kt6333::kWorkBufferBytes, reply);
    if (s < 0) return s;
    const auto on = text::TextScanner(reply).readInt();
    if (!on || *on != 1) return driver_status::kChannelNotActive;
    s = query(session, "INP" + ch + ":SEL?\n", kt6333::kWorkBufferBytes, reply);
    if (s < 0) return s;
    if (!reply.starts_with('C')) return driver_status::kChannelNotActive;

    if (memory != kt6333::kMemoryPc) {
        // On this path the instrument writes the file itself and no trace data comes to the PC.
        // makeRoom must run before the store command, since it settles whether an existing file
        // may go.
        const auto name = kt6333::instrumentName(fileName);
        if (!name) return driver_status::kBadFourthArgument;
        s = makeRoom(session, memory, *name, overwrite);
        if (s < 0) return s;
        s = sendCommand(session, "MMEM:STOR:TRAC INT" + ch + "," + text::inQuotes(*name) + "," +
                                     text::inQuotes(memoryName(memory)) + "\n");
        if (s < 0) return s;
        return dvKT6333_instrStatus(session);
    }
    // Tested before the fetch, so a refused overwrite costs no trace transfer.
    if (fileExists(fileName) && !overwrite) return driver_status::kFileExists;
    std::string block;
    s = fetchBlock(session, "TRAC? INT" + ch + "\n", kTraceTimeoutMs, block);
    if (s < 0) return s;
    // The header is kept because storedBlock refuses a file without one when
    // dvKT6333_writeFileToMem sends it back.
    s = writePcFile(fileName, blockPart(block, true));
    if (s < 0) return s;
    return dvKT6333_instrStatus(session);
}

link::Status dvKT6333_writeFileToMem(link::Session& session, int memory, const std::string& fileName,
                                     int traceMemory) {
    std::string upperName;
    // This tests length and extension only; on the memory path instrumentName checks the
    // characters as well. For a PC file the folder part is ignored.
    if (kt6333::invalidFilename(fileName, memory != kt6333::kMemoryPc, ".TRC", &upperName) != 0)
        return driver_status::kBadThirdArgument;
    const std::string target = "TRAC INT" + text::fmtInt(traceMemory) + ",";
    if (memory != kt6333::kMemoryPc) {
        const auto name = kt6333::instrumentName(upperName);
        if (!validMemory(memory) || !name) return driver_status::kBadThirdArgument;
        link::Status s = mustBeListed(session, memory, *name);
        if (s < 0) return s;
        s = sendCommand(session, "MMEM:LOAD:TRACE MEM" + text::fmtInt(traceMemory) + "," +
                                     text::inQuotes(*name) + "," + text::inQuotes(memoryName(memory)) + "\n");
        if (s < 0) return s;
        return dvKT6333_instrStatus(session);
    }
    std::string bytes;
    // Leaves space for the prefix and the newline: "TRAC INT1," is 10 characters, so the block may
    // take 12000 - 10 - 1 = 11989 bytes.
    const link::Status s = readStored(fileName, kTraceCommandBytes - target.size() - 1, bytes);
    if (s < 0) return s;
    return sendCommand(session, target + bytes + "\n");
}

link::Status dvKT6333_saveSetup(link::Session& session, int direction, int memory,
                                const std::string& fileName, bool overwrite) {
    if (memory != kt6333::kMemoryPc) {
        const auto name = kt6333::instrumentName(fileName);
        if (!validMemory(memory) || !name) return driver_status::kBadSecondArgument;
        // Saving (non-zero direction) needs the name free and may delete the old file; loading
        // needs the file to be there.
        link::Status s = direction != 0 ? makeRoom(session, memory, *name, overwrite)
                                        : mustBeListed(session, memory, *name);
        if (s < 0) return s;
        s = sendCommand(session, std::string(direction != 0 ? "MMEM:STORE:STATE " : "MMEM:LOAD:STATE ") +
                                     text::inQuotes(*name) + "," + text::inQuotes(memoryName(memory)) + "\n");
        if (s < 0) return s;
        return dvKT6333_instrStatus(session);
    }
    if (direction != 0) {
        if (fileExists(fileName) && !overwrite) return driver_status::kFileExists;
        std::string block;
        link::Status s = fetchBlock(session, "SYST:SET?\n", kt6333::kUsualTimeoutMs, block);
        if (s < 0) return s;
        s = writePcFile(fileName, blockPart(block, true));
        if (s < 0) return s;
        return dvKT6333_instrStatus(session);
    }
    const std::string command = "SYST:SET ";
    std::string bytes;
    // With the 9-character prefix and the newline, 1000 - 9 - 1 = 990 bytes remain for the block,
    // its header included.
    link::Status s = readStored(fileName, kSetupCommandBytes - command.size() - 1, bytes);
    if (s < 0) return s;
    s = sendCommand(session, command + bytes + "\n");
    if (s < 0) return s;
    return dvKT6333_instrStatus(session);
}

link::Status dvKT6333_fileTransfer(link::Session& session, const std::string& fileName, int source,
                                   bool overwrite, int destination, const fs::path& pcFolder,
                                   fs::path* written) {
    const bool fromPc = source == kt6333::kMemoryPc;
    const std::string base = fromPc ? fs::path(fileName).filename().string() : fileName;
    // A first, loose test that refuses only if both conditions fail. "ABCDEFG.TRCX" passes by its
    // 12 characters although its dot is at 7; instrumentName rejects it below, unless source
    // equals destination, which returns success first.
    if (base.find('.') != 8 && base.size() != 12) return driver_status::kBadSecondArgument;
    if ((!fromPc && !validMemory(source)) || (destination != kt6333::kMemoryPc && !validMemory(destination)))
        return driver_status::kBadThirdArgument;
    if (source == destination) return link::kSuccess;
    const auto name = kt6333::instrumentName(base);
    if (!name) return driver_status::kBadSecondArgument;
    link::Status s = link::kSuccess;

    if (!fromPc && destination != kt6333::kMemoryPc) {
        s = mustBeListed(session, source, *name);
        if (s < 0) return s;
        s = makeRoom(session, destination, *name, overwrite);
        if (s < 0) return s;
        s = sendCommand(session, "MMEM:COPY " + text::inQuotes(*name) + "," +
                                     text::inQuotes(memoryName(source)) + "," +
                                     text::inQuotes(memoryName(destination)) + "\n");
        if (s < 0) return s;
    } else if (!fromPc) {
        s = mustBeListed(session, source, *name);
        if (s < 0) return s;
        // Traces share the one PC name "______z_.tmp", so a second trace copied into pcFolder
        // meets the first and needs overwrite.
        const fs::path target = pcFolder / kt6333::pcCopyName(*name);
        if (fileExists(target) && !overwrite) return driver_status::kFileExists;
        std::string block;
        s = fetchBlock(
            session, "MMEM:DATA? " + text::inQuotes(*name) + "," + text::inQuotes(memoryName(source)) + "\n",
            kFetchTimeoutMs, block);
        if (s < 0) return s;
        // The name is already in upper case, which keepsBlockHeader relies on. Files other than
        // trace and setup lose the block header here, so the PC copy holds plain data.
        s = writePcFile(target, blockPart(block, kt6333::keepsBlockHeader(*name)));
        if (s < 0) return s;
        // Set only once the file has been written; the other directions leave it untouched.
        if (written) *written = target;
    } else {
        // Must come before makeRoom, which may delete the instrument's file of the same name: a
        // missing PC file then changes nothing there.
        if (!fileExists(fileName)) return driver_status::kFileNotFound;
        s = makeRoom(session, destination, *name, overwrite);
        if (s < 0) return s;
        std::string command =
            "MMEM:DATA " + text::inQuotes(*name) + "," + text::inQuotes(memoryName(destination)) + ",";
        // Such a file already carries its block header on the PC and is sent with it; other files
        // get a header built from their size below.
        if (kt6333::keepsBlockHeader(*name)) {
            std::string bytes;
            s = readStored(fileName, kt6333::kWorkBufferBytes, bytes);
            if (s < 0) return s;
            s = sendCommand(session, command + bytes + "\n\r");
        } else {
            // Asking for one byte more than allowed lets a file of 200001 bytes show up as too
            // large in the size check.
            const auto data = paths::readWholeFile(fileName, kt6333::kWorkBufferBytes + 1);
            if (!data) return driver_status::kFileOpenError;
            if (data->size() > kt6333::kWorkBufferBytes) return driver_status::kWrongFileKind;
            // The block header needs the size and its digit count: 1234 bytes of data give
            // "#41234" in front of the data.
            const std::string size = text::fmtInt(static_cast<long long>(data->size()));
            ScopedTimeout timeout(session, kSendTimeoutMs, kt6333::kUsualTimeoutMs);
            s = sendCommand(session, command + "#" + text::fmtInt(static_cast<long long>(size.size())) +
                                         size + *data + "\n\r");
        }
        if (s < 0) return s;
    }
    // Reached by all three directions once their commands went out without an error; earlier
    // failures return their own status instead.
    return dvKT6333_instrStatus(session);
}

} // namespace vk::instrument
