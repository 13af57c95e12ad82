// KT7833 setup save (18 registers read into the setup buffer) and restore (the same registers
// written back, after every value has been checked against the register map).
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/kt7833_files.h"

namespace vk::instrument {

namespace {
// The digits the save keeps of a register's word: two for one-byte settings, three for the
// position and the pretrigger, four for the trigger level.
int keptDigits(const kt7833::SetupField& f, int word) {
    if (f.bytes == 1) return word % 100;
    return f.max >= 1000 ? word : word % 1000;
}

link::Status saveSetupBytes(link::Session& session, std::span<std::uint8_t> buffer) {
    if (buffer.size() < kt7833::kSetupBufferBytes) return driver_status::kBadThirdArgument;
    kt7833::discardInput(session);
    std::fill(buffer.begin(), buffer.begin() + kt7833::kSetupBufferBytes, std::uint8_t{0});
    kt7833::SetupValues values{};
    link::Status s = link::kSuccess;
    for (std::size_t i = 0; i < kt7833::kSetupFields.size(); ++i) {
        int word = 0;
        s = kt7833::readRegister(session, kt7833::kSetupFields[i].read, kt7833::Pace::BackToBack, word);
        if (s < 0) return s;
        values[i] = keptDigits(kt7833::kSetupFields[i], word);
    }
    const auto file = kt7833::composeSetupFile(values);
    std::copy(file.begin(), file.end(), buffer.begin());
    kt7833::discardInput(session);
    return s;
}

link::Status restoreSetupBytes(link::Session& session, std::span<const std::uint8_t> buffer) {
    if (buffer.empty() || buffer.front() != ':') return driver_status::kBadThirdArgument;
    const auto values = kt7833::parseSetupRegisters(buffer.subspan(1));
    if (!values) return driver_status::kBadThirdArgument;
    kt7833::discardInput(session);
    waitMs(kt7833::kRequestWaitMs);
    link::Status s = link::kSuccess;
    for (std::size_t i = 0; i < kt7833::kSetupFields.size(); ++i) {
        s = kt7833::writeFrame(
            session, kt7833::writeRequest(kt7833::reg::write(kt7833::kSetupFields[i].read), (*values)[i]));
        if (s < 0) return s;
        waitMs(kt7833::kRequestWaitMs);
    }
    kt7833::discardInput(session);
    return s;
}
} // namespace

link::Status dvKT7833_readWriteSetup(link::Session& session, std::int16_t direction,
                                     std::span<std::uint8_t> buffer) {
    return direction != 0 ? saveSetupBytes(session, buffer) : restoreSetupBytes(session, buffer);
}

} // namespace vk::instrument
