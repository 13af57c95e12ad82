// KT7833 setup save (18 registers read into the setup buffer) and restore (the same registers
// written back, after every value has been checked against the register map).
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/kt7833_files.h"

namespace vk::instrument {

using namespace kt7833;

namespace {
// The digits the save keeps of a register's word: two for one-byte settings, three for the
// position and the pretrigger, four for the trigger level.
int keptDigits(const SetupField& f, int word) {
    if (f.bytes == 1) return word % 100;
    return f.max >= 1000 ? word : word % 1000;
}

link::Status save(link::Session& session, std::span<std::uint8_t> buffer) {
    if (buffer.size() < kSetupBufferBytes) return driver_status::kBadThirdArgument;
    discardInput(session);
    std::fill(buffer.begin(), buffer.begin() + kSetupBufferBytes, std::uint8_t{0});
    SetupValues values{};
    link::Status s = link::kSuccess;
    for (std::size_t i = 0; i < kSetupFields.size(); ++i) {
        int word = 0;
        s = readRegister(session, kSetupFields[i].read, Pace::BackToBack, word);
        if (s < 0) return s;
        values[i] = keptDigits(kSetupFields[i], word);
    }
    const auto file = composeSetupFile(values);
    std::copy(file.begin(), file.end(), buffer.begin());
    discardInput(session);
    return s;
}

link::Status restore(link::Session& session, std::span<const std::uint8_t> buffer) {
    if (buffer.empty() || buffer.front() != ':') return driver_status::kBadThirdArgument;
    const auto values = parseSetupRegisters(buffer.subspan(1));
    if (!values) return driver_status::kBadThirdArgument;
    discardInput(session);
    waitMs(kRequestWaitMs);
    link::Status s = link::kSuccess;
    for (std::size_t i = 0; i < kSetupFields.size(); ++i) {
        s = writeFrame(session, writeRequest(reg::write(kSetupFields[i].read), (*values)[i]));
        if (s < 0) return s;
        waitMs(kRequestWaitMs);
    }
    discardInput(session);
    return s;
}
} // namespace

link::Status dvKT7833_readWriteSetup(link::Session& session, std::int16_t direction,
                                     std::span<std::uint8_t> buffer) {
    return direction != 0 ? save(session, buffer) : restore(session, buffer);
}

} // namespace vk::instrument
