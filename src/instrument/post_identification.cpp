#include "instrument/post_identification.h"

#include "instrument/binary_block.h"
#include "instrument/clock_sync.h"
#include "instrument/identification.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "instrument/query.h"
#include "instrument/reply_text.h"
#include "platform/clock/clock.h"

#include <charconv>
#include <fmt/format.h>
#include <optional>
#include <string_view>
#include <vector>

namespace vk::instrument {

namespace {

constexpr std::size_t kPaletteColours = 252;
constexpr std::size_t kPaletteBytes = kPaletteColours * 3;
constexpr std::size_t kReplyBuffer = 3000;

// Run states: 0 STOP, 1 RUN, 2 ARM.
constexpr long kHighestRunState = 2;
// The calibration reply in hexadecimal ("#H" and eight digits) and how many more reads may look
// for it behind a reply to another query.
constexpr std::size_t kCalibrationReply = 10;
constexpr int kCalibrationRereads = 3;

// The two hexadecimal digits after "#H" once at least 8 bytes of the reply are in: the
// calibration flags.
std::optional<unsigned> calibrationFlags(std::string_view reply) {
    const auto at = reply.find("#H");
    if (at == std::string_view::npos || reply.size() < at + 8) return std::nullopt;
    unsigned flags = 0;
    const char* digits = reply.data() + at + 2;
    const auto [end, ec] = std::from_chars(digits, digits + 2, flags, 16);
    if (ec != std::errc() || end != digits + 2) return std::nullopt;
    return flags;
}

bool textHoldsBOrC(const std::string& text) {
    return text.find_first_of("BC") != std::string::npos;
}

void currentFamilySteps(link::Session& session, InstrumentState& st) {
    const int band = ModelBand::of(st.modelNumber);
    if (usesInUseMarker(st)) session.write("ZC:USED 1\r");
    const bool readsLength = (band == 6 || band == 7) && st.firmwareVersion > 2.0;
    if (band <= 3)
        st.recordLength = 50000;
    else if (st.pavonaIV)
        st.recordLength = 100000;
    else if (readsLength)
        st.recordLength = queryRecordLength(session);
    else
        st.recordLength = 2500;
    if (st.pavonaIV || readsLength) {
        st.networkFramesAvailable = 1;
        st.storageChoiceAvailable = band == 6 || (st.upperLine && st.firmwareVersion > 4.0) || st.pavonaIV;
        st.eyeFormAvailable = st.upperLine && st.firmwareVersion > 5.0;
    }
    session.write(fmt::format("TRAC:LIM 0,{},1\r", st.recordLength - 1));
    if (st.pavonaIV) SetSystemDateTime(session);
    if (st.middleGeneration) {
        PersistencePalette palette{};
        if (fetchPersistencePalette(session, instrumentHooks().traceColour4(), palette) >= 0)
            instrumentHooks().storePersistencePalette(palette);
    }
}

} // namespace

bool usesInUseMarker(const InstrumentState& st) {
    const int band = ModelBand::of(st.modelNumber);
    return band == 1 || (band == 2 && textHoldsBOrC(st.identificationText));
}

link::Status dvKT5833_defaultInstrSetup(link::Session& session) {
    switch (instrumentGlobals().SetUp.FamilyCode) {
    case kFamilyKT6333:
        return session.write("*CLS;:FORM INT;:FORM:DINT OFF\n");
    case kFamilyCurrent:
        session.write("*CLS\r");
        return session.write("FORM:DATA INT;DINT ON\r");
    default:
        return session.write("*CLS;:FORM:DATA INT;:FORM:DINT ON\n");
    }
}

int runPostIdentification(std::unique_ptr<link::Session>& session) {
    auto& g = instrumentGlobals();
    const std::uint8_t family = g.SetUp.FamilyCode;
    if (family == kFamilyKT6333) {
        session->setTermChar(13);
        if (session->interfaceType() == link::InterfaceType::Serial) {
            std::string dropped;
            session->read(dropped, kReplyBuffer);
        }
        session->flush(link::kFlushReceive);
    } else if (isKT5833Family(family)) {
        g.Setup = learnStringLength(family);
    } else if (family == kFamilyCurrent) {
        const int flash = instrumentHooks().flash(session);
        if (flash < 0) return flash;
        if (!session) return -1;
        currentFamilySteps(*session, g.SetUp);
    }
    return 0;
}

std::int32_t queryRecordLength(link::Session& session) {
    sendQuery(session, "TRIG:RUN:STAT?\r");
    std::string reply;
    session.read(reply, kReplyBuffer);
    // A reply that is not a run state (none came in time) leaves the run state alone.
    long runState = 0;
    if (!scanCommaIntegers(reply, &runState, 1) || runState < 0 || runState > kHighestRunState) runState = 0;
    sendQuery(session, "FORM HEX\rZC:CAL:CONFIG?\rFORM INT\r");
    clock::sleepMs(500);
    std::string config;
    session.read(config, kCalibrationReply);
    // A late reply to the run-state query may come first: it is passed over, a few reads at most.
    std::optional<unsigned> flags = calibrationFlags(config);
    for (int more = 0; !flags && more < kCalibrationRereads; ++more) {
        std::string next;
        const link::Status s = session.read(next, kCalibrationReply);
        config += next;
        flags = calibrationFlags(config);
        if (s < 0) break;
    }
    if (runState != 0) {
        session.write("\rTRIG:RUN:STAT 1\r");
        clock::sleepMs(500);
    }
    return (flags.value_or(0) & 0x80) != 0 ? 50000 : 2500;
}

link::Status fetchPersistencePalette(link::Session& session, std::uint32_t colour4, PersistencePalette& out) {
    sendQuery(session, "DISP:TRAC:PERS:COLOR?\r");
    std::vector<std::uint8_t> buffer(kReplyBuffer);
    std::size_t count = 0;
    const link::Status s = dvDRL9676_Read_Binary_Data(session, buffer, count);
    if (s < 0) return s;
    // count holds the data and the two trailing bytes: at least 756 data bytes are needed.
    if (count < kPaletteBytes + 2) return link::kErrorIo;
    for (std::size_t i = 0; i < kPaletteColours; ++i)
        out[i] = static_cast<std::uint32_t>(buffer[3 * i]) << 16 |
                 static_cast<std::uint32_t>(buffer[3 * i + 1]) << 8 | buffer[3 * i + 2];
    for (const std::size_t i : {16, 24, 32, 40, 48})
        out[i] = colour4;
    out[49] = 0x800080;
    out[50] = 0x0080FF;
    out[51] = 0x00FFFF;
    out[53] = 0xFFFF00;
    out[54] = 0xFF8000;
    return s;
}

} // namespace vk::instrument
