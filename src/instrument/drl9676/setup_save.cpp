/*
 * Saves the instrument's settings record to a file in the transfer folder and sends such a file
 * back. Saving fetches the record, patches it for certain models and writes it out; restoring
 * rebuilds a SYST:SET command from the file before the instrument is touched. Both paths clear old
 * errors with *CLS first, so that a later SYST:ERR? answer belongs to this exchange. The session's
 * busy flag is held through each exchange with the instrument.
 */
#include "instrument/drl9676/setup_save.h"

#include "instrument/binary_block.h"
#include "instrument/driver_status.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "instrument/settings_record/settings_record.h"
#include "platform/bytes/byte_reader.h"
#include "platform/clock/clock.h"
#include "platform/paths/atomic_file.h"
#include "platform/text/format.h"
#include "platform/text/scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk::instrument {

namespace {
namespace ds = driver_status;

constexpr std::size_t kSetupBufferSize = 3000;
constexpr std::size_t kSetupFileReadSize = 2000;
constexpr std::size_t kHeaderSearchSpan = 100;
constexpr std::size_t kErrorReplySize = 2000;
constexpr int kRestoreWaitMs = 4000;
constexpr int kErrorTimeoutMs = 15000;
// The hardware-configuration byte that some models send without their input mask.
constexpr std::size_t kHardwareMaskByte = 1245;
constexpr std::uint8_t kTwoInputMask = 3;
constexpr std::uint8_t kFourInputMask = 15;
constexpr double kMaskFirmware = 2.0;
// A file of exactly one of these sizes is taken as a record without a block header.
constexpr std::size_t kBareRecordSizes[] = {1640, 1784, 1384, 572, 1208, 1360};

// The instrument's error number ("SYST:ERR?"), -1 when none can be read.
long long instrumentError(link::Session& session) {
    const drl9676::Reply r = drl9676::ask(session, "\rSYST:ERR?\r", kErrorReplySize);
    if (r.status < 0) return -1;
    return drl9676::scanInteger(r.text).value_or(-1);
}

// Models whose records need the input mask and the checksum put in before they are saved.
bool needsMaskPatch(const InstrumentState& s) {
    if (s.upperLine || s.pavonaIV) return false;
    const int band = ModelBand::of(s.modelNumber);
    // Bands 2 and 3 are patched whatever their firmware, bands 6 and 7 only before firmware 2.0.
    return band == 2 || band == 3 || ((band == 6 || band == 7) && s.firmwareVersion < kMaskFirmware);
}

link::Status save(link::Session& session, const std::filesystem::path& fileName, bool overwrite) {
    const auto target = setupSaveFile(fileName);
    if (target.empty()) return ds::kBadSecondArgument;
    std::error_code ec;
    // The check comes before the fetch, so a refused overwrite costs no exchange with the
    // instrument.
    if (std::filesystem::exists(target, ec) && !overwrite) return ds::kFileExists;
    const SettingsFetch fetched = fetchSettingsRecord(session);
    if (fetched.status < 0) return fetched.status;
    // The target is written only after a successful fetch, so a failed one leaves an earlier save
    // in place.
    if (!paths::writeFileAtomically(target, fetched.record)) return ds::kFileWriteError;
    return 0;
}

link::Status restore(link::Session& session, const std::filesystem::path& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return ds::kFileNotFound;
    const auto file = paths::readWholeFile(fileName, kSetupFileReadSize);
    if (!file) return ds::kFileOpenError;
    const auto command = setupRestoreCommand(*file);
    if (!command) return ds::kWrongFileKind;
    long long error = 0;
    {
        link::BusyGuard busy(session.busy());
        // Acquisition is stopped and old errors are cleared before the settings go out, with a
        // wait for the stop to take effect.
        link::Status s = session.write("\rTRIG:RUN:STAT 0\r*CLS\r");
        if (s < 0) return s;
        clock::sleepMs(drl9676::kRunStopWaitMs);
        if ((s = session.write(*command)) < 0) return s;
        // The instrument gets time to apply the settings before it is asked for its error number.
        clock::sleepMs(kRestoreWaitMs);
        drl9676::TimeoutScope timeout(session, kErrorTimeoutMs);
        error = instrumentError(session);
    }
    // A negative number becomes the status, including the -1 that stands for no readable answer;
    // zero and positive numbers count as success.
    return error < 0 ? static_cast<link::Status>(error) : 0;
}

} // namespace

SettingsFetch fetchSettingsRecord(link::Session& session) {
    SettingsFetch out;
    link::BusyGuard busy(session.busy()); // left as it is when the caller holds it already
    link::Status s = session.write("*CLS\r");
    if (s >= 0) s = session.write("\rSYST:SET?\r");
    if (s < 0) {
        out.status = s;
        return out;
    }
    std::vector<std::uint8_t> buffer(kSetupBufferSize);
    std::size_t count = 0;
    s = dvDRL9676_Read_Binary_Data(session, buffer, count);
    // A read that stopped at its maximum count still delivered data and is accepted.
    if (s != link::kSuccess && s != link::kSuccessMaxCount) {
        const drl9676::Reply r = drl9676::ask(session, "\rSYST:ERR?\r", kErrorReplySize);
        const auto named = r.status < 0 ? std::nullopt : drl9676::scanInteger(r.text);
        const long long error = named.value_or(-1);
        // Only an error number the instrument itself reports counts as its refusal.
        out.instrumentRefused = named && *named < 0;
        // A reported -222 is returned as it is and marked as a refusal. Without a readable number
        // the status is -1 and not a refusal. With 0 the read's own error is returned, or the
        // general I/O error if it had none.
        out.status = error < 0 ? static_cast<link::Status>(error) : (s < 0 ? s : link::kErrorIo);
        return out;
    }
    // The last two bytes read are not part of the record: a count of 1642 leaves 1640. The test
    // keeps a count below 2 from wrapping around.
    buffer.resize(count >= 2 ? count - 2 : 0);
    const auto& setUp = instrumentGlobals().SetUp;
    if (needsMaskPatch(setUp) && buffer.size() > kHardwareMaskByte) {
        // A model number ending in 2 gets mask 3, the two lowest bits; the others get 15, the four
        // lowest.
        buffer[kHardwareMaskByte] = setUp.modelNumber % 10 == 2 ? kTwoInputMask : kFourInputMask;
        // The sum must be taken after the mask is set. It leaves out the first four bytes, because
        // they hold the sum itself, high byte first.
        const std::int32_t sum = Checksum(std::span(buffer).subspan(4));
        bytes::ByteWriter w;
        w.i32(sum, bytes::Order::Big);
        std::copy(w.data().begin(), w.data().end(), buffer.begin());
    }
    out.record = std::move(buffer);
    return out;
}

std::optional<std::string> setupRestoreCommand(std::string_view file) {
    const bool bare = std::find(std::begin(kBareRecordSizes), std::end(kBareRecordSizes), file.size()) !=
                      std::end(kBareRecordSizes);
    if (bare) {
        const std::string size = text::fmtInt(static_cast<long long>(file.size()));
        // The header is '#', the number of digits in the size, then the size: 1640 bytes give
        // "#41640" and 572 give "#3572".
        return "SYST:SET #" + text::fmtInt(static_cast<long long>(size.size())) + size + std::string(file) +
               "\r";
    }
    const auto h = file.substr(0, kHeaderSearchSpan).find('#');
    if (h == std::string_view::npos) return std::nullopt;
    // The header's own length must be held whole by the bytes read.
    const auto n = text::TextScanner(file, h + 1, 1).readInt();
    if (!n || *n < 1) return std::nullopt;
    // For "#41640" the digit count is 4, the length 1640 and the header 6 bytes long.
    const auto length = text::TextScanner(file, h + 2, static_cast<std::size_t>(*n)).readInt();
    if (!length || *length < 0) return std::nullopt;
    const std::size_t available = file.size() - h;
    const std::size_t header = 2 + static_cast<std::size_t>(*n);
    // Testing the header first keeps the subtraction from wrapping, and subtracting avoids an
    // overflow that adding a huge length could cause.
    if (header > available || static_cast<unsigned long long>(*length) > available - header)
        return std::nullopt;
    // Bytes before the '#' and after the stated length are left out of the command.
    return "SYST:SET " + std::string(file.substr(h, header + static_cast<std::size_t>(*length))) + "\r";
}

// Adds the bytes in unsigned arithmetic, where wrapping is well defined, and inverts every bit:
// bytes 1 and 2 sum to 3 and give -4, and no bytes give -1.
std::int32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    return static_cast<std::int32_t>(~sum);
}

std::filesystem::path setupSaveFile(const std::filesystem::path& fileName) {
    // Only the last part of the path is used, so a folder given by the caller has no effect. An
    // empty path means the name was not usable.
    return drl9676::transferFolderFile(fileName.filename().string()).value_or(std::filesystem::path{});
}

link::Status dvDRL9676_saveSetup(link::Session& session, std::int16_t save,
                                 const std::filesystem::path& fileName, std::int16_t overwrite) {
    // The parameter hides the function of the same name, hence the qualified call.
    if (save != 0) return vk::instrument::save(session, fileName, overwrite != 0);
    return restore(session, fileName);
}

} // namespace vk::instrument
