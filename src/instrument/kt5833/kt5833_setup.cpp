// KT5833 setup save and restore through the learn string (`LearnStringSetup`).
#include "instrument/driver/driver_io.h"
#include "instrument/driver/session_scopes.h"
#include "instrument/driver_status.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt5833/kt5833_tables.h"
#include "platform/text/scan.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vk::instrument {

namespace {
constexpr std::size_t kIdentificationMax = 40;
constexpr std::size_t kPatchReplyMax = 50;
constexpr std::size_t kMinimumBuffer = 150;
constexpr int kTerminatorWaitMs = 100;

// A byte that a piecewise learn-string read skipped, asked for again.
struct Patch {
    // Family letter of the instrument the row applies to; position is the byte's index within the
    // learn string, not within the caller's buffer.
    std::uint8_t family;
    std::size_t position;
    std::string_view query; // empty: copy of the byte before
};
// A row is used only when both the family letter and the skipped position match. The row for 'F'
// at 23 has no query and repeats byte 22. A skipped position with no row here keeps the zero that
// save put into the buffer beforehand.
constexpr Patch kPatches[] = {
    {'F', 14, "INP1:COUP?\n"},
    {'B', 13, "INP1:COUP?\n"},
    {'F', 16, "INP2:COUP?\n"},
    {'B', 15, "INP2:COUP?\n"},
    {'F', 23, ""},
    {'F', 24, "TIM:MODE?\n"},
    {'B', 22, "TIM:MODE?\n"},
    {'F', 27, "TRIG:B?\n"},
    {'F', 45, "DISP:TRAC:X:LEFT?\n"},
    {'B', 41, "DISP:TRAC:X:LEFT?\n"},
};

// Turns the reply to a patch query into the learn-string byte, choosing the reading by the query's
// prefix. nullopt means the reply was not recognised, and the caller then leaves the byte as it
// is.
std::optional<std::uint8_t> patchByte(std::string_view q, const std::string& reply) {
    if (q.starts_with("INP")) {
        if (reply.starts_with('A')) return 0;
        if (reply.starts_with('D')) return 1;
        if (reply.starts_with('G')) return 2;
    } else if (q.starts_with("TIM")) {
        if (reply.starts_with('A')) return 1;
        if (reply.starts_with('N')) return 0;
    } else if (q.starts_with("TRIG")) {
        // "ON" and "OFF" share their first letter, so the second one decides; the size check keeps
        // a one-character reply from being indexed past its text.
        if (reply.size() > 1 && reply[1] == 'F') return 0;
        if (reply.size() > 1 && reply[1] == 'N') return 1;
    } else if (const auto v = text::TextScanner(reply).readInt()) {
        // Brings any integer into 0..255, negative ones included: 300 gives 44, and -3 gives -3 +
        // 256 = 253.
        return static_cast<std::uint8_t>(((*v % 256) + 256) % 256);
    }
    return std::nullopt;
}

// Reads the learn string into learn (Setup bytes). Piecewise on the two-time-base letters over
// links that are not serial, recording the positions it had to skip.
link::Status readLearnString(link::Session& session, std::span<std::uint8_t> learn, bool piecewise,
                             std::vector<std::size_t>& skipped) {
    const std::size_t setup = learn.size();
    std::size_t received = 0;
    if (!piecewise) {
        const link::Status s = session.read(learn, received);
        if (s < 0) return s;
        if (received == 0) return driver_status::kReplyNotUnderstood;
        // A read ended by its count leaves the reply's terminator behind: take it now (without
        // waiting long when there is none) so that the next query does not read it as its reply.
        if (s == link::kSuccessMaxCount) {
            // The result of this extra read is not looked at, because s already holds the outcome
            // of the learn string and a time-out here only means that no terminator was waiting.
            ScopedTimeout shortWait(session, kTerminatorWaitMs, kt5833::kUsualTimeoutMs);
            std::string rest;
            session.read(rest, 1);
        }
        return s;
    }
    link::Status s = link::kSuccess;
    std::size_t g = 0;
    // Each pass reads into what is left of learn. When a read stops short, the next index is
    // recorded and stepped over: with 14 bytes received first, 14 goes into skipped and the next
    // read starts at 15. Even a read of no bytes moves g on by one, so the loop ends after at most
    // setup passes.
    while (g < setup) {
        waitMs(kQueryWaitMs);
        s = session.read(learn.subspan(g), received);
        if (s < 0) return s;
        g += received;
        if (g < setup) {
            skipped.push_back(g);
            ++g;
        }
    }
    return s;
}

link::Status save(link::Session& session, std::span<std::uint8_t> buffer) {
    auto& g = instrumentGlobals();
    const std::size_t setup = static_cast<std::size_t>(std::max(g.Setup, 0));
    // The learn string starts inside the identification's last byte, so 40 + setup bytes hold
    // both. A Setup of 120 needs 160 bytes; a Setup of 100 needs 140, and the minimum of 150
    // applies.
    if (setup == 0 || buffer.size() < std::max(kMinimumBuffer, kIdentificationMax + setup))
        return driver_status::kBadThirdArgument;
    // The zeros matter later: a skipped byte that gets no patch keeps this value.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::string identification;
    link::Status s = query(session, "*IDN?\n", kIdentificationMax, identification);
    if (s < 0) return s;
    if (identification.empty()) return driver_status::kReplyNotUnderstood;
    std::copy(identification.begin(), identification.end(), buffer.begin());
    // A 30-byte identification gives 29, so the learn string occupies 29 to 29 + setup - 1. The
    // empty check above keeps this subtraction from wrapping.
    const std::size_t at = identification.size() - 1; // over the identification's line feed

    std::vector<std::size_t> skipped;
    {
        // Stays in force for the learn string and for the patch queries, and ends with this block,
        // before the status check.
        ScopedBinaryReads binary(session);
        s = sendCommand(session, "*LRN?\n");
        if (s < 0) return s;
        const auto family = g.SetUp.FamilyCode;
        const bool piecewise =
            kt5833::hasTwoTimeBases(family) && session.interfaceType() != link::InterfaceType::Serial;
        // Without this, a learn string whose very first byte was skipped would keep the
        // identification's last byte there.
        buffer[at] = 0;
        s = readLearnString(session, buffer.subspan(at, setup), piecewise, skipped);
        if (s < 0) return s;
        // Patches are asked for only once the whole learn string is in, so that their replies
        // cannot mix with its bytes. The positions are in rising order, so a row that copies the
        // byte before finds that byte already settled.
        for (const std::size_t p : skipped)
            for (const auto& patch : kPatches) {
                if (patch.family != family || patch.position != p) continue;
                if (patch.query.empty()) {
                    buffer[at + p] = buffer[at + p - 1];
                    continue;
                }
                std::string reply;
                s = query(session, patch.query, kPatchReplyMax, reply);
                if (s < 0) return s;
                if (const auto b = patchByte(patch.query, reply)) buffer[at + p] = *b;
            }
    }
    return dvKT5833_instrStatus(session);
}

// Expects the learn string itself at the front of buffer, beginning with '#'. What save fills
// begins with the identification, so it has to be passed on from the learn string's first byte.
link::Status restore(link::Session& session, std::span<const std::uint8_t> buffer) {
    const std::size_t setup = static_cast<std::size_t>(std::max(instrumentGlobals().Setup, 0));
    if (setup == 0 || buffer.size() < setup || buffer.front() != '#') return driver_status::kBadThirdArgument;
    std::string command = ":SYST:SET ";
    // Appended by count, since the setup is binary and may contain zero bytes that would end a C
    // string early.
    command.append(reinterpret_cast<const char*>(buffer.data()), setup);
    const link::Status s = sendCommand(session, command);
    if (s < 0) return s;
    return dvKT5833_instrStatus(session);
}
} // namespace

// Non-zero direction saves, zero restores. Both take the learn string's length from the global
// Setup, which must be set beforehand: zero or a negative value is refused with kBadThirdArgument
// before anything is sent.
link::Status dvKT5833_readWriteSetup(link::Session& session, std::int16_t direction,
                                     std::span<std::uint8_t> buffer) {
    return direction != 0 ? save(session, buffer) : restore(session, buffer);
}

} // namespace vk::instrument
