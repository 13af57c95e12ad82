// `LectureConfig`: the connected instrument's settings read into `SetUp` and the Control panel,
// each family its own way. A reply is checked whole before anything is applied.
#include "control/panel/lecture_config.h"

#include "control/panel/control_panel.h"
#include "control/panel/control_panel_ids.h"
#include "control/panel/index_tables.h"
#include "control/panel/kt5833_replies.h"
#include "instrument/driver/driver_io.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/register_map.h"
#include "platform/message_numbers.h"
#include "platform/ui/controls.h"
#include "shell/errors/popup_erreur.h"

#include <array>
#include <optional>
#include <string>

namespace vk::control {

using namespace instrument;

namespace {
constexpr std::size_t kReplyMax = 50;

// KT7833 registers read back: address, the values it may hold.
struct RegisterRead {
    // Accepted values run from 0 to count - 1.
    int address;
    int count;
};
namespace r7 = kt7833::reg;
// The order matters, as readBackKT7833 picks its results by position: 0 to 3 are range and
// coupling of the first and then the second channel, 4 to 8 are time base, trigger mode, source,
// coupling and slope.
constexpr std::array<RegisterRead, 9> kKT7833Reads{{
    {r7::kRangeRead, 12},
    {r7::kInputCouplingRead, 3},
    {r7::channel(r7::kRangeRead, 1), 12},
    {r7::channel(r7::kInputCouplingRead, 1), 3},
    {r7::kTimeBase, 28},
    {r7::kTriggerMode, 5},
    {r7::kTriggerSource, 3},
    {r7::kTriggerCoupling, 4},
    {r7::kTriggerSlope, 2},
}};

} // namespace

// Shows the message and returns -1, so a read-back can report and leave in one statement; badReply
// does the same for a value out of range.
int linkFailed() {
    shell::PopupErreur(msg::Timeout);
    return -1;
}

int badReply() {
    shell::PopupErreur(msg::ResponseError);
    return -1;
}

// Collects all the registers in v before touching anything, so a failed read or an impossible
// value halfway leaves SetUp and the panel as they were.
int readBackKT7833(link::Session& session, int panel) {
    auto& s = instrumentGlobals().SetUp;
    // Input left over from an earlier exchange could otherwise be taken for the answer to the
    // first read.
    kt7833::discardInput(session);
    std::array<int, kKT7833Reads.size()> v{};
    for (std::size_t i = 0; i < kKT7833Reads.size(); ++i) {
        // The value is the data word's last two digits.
        int word = 0;
        if (kt7833::readRegister(session, kKT7833Reads[i].address, kt7833::Pace::BackToBack, word) < 0)
            return linkFailed();
        // For a range register with 12 values, a word of 1511 gives 11 and is accepted, while 1512
        // gives 12 and is refused.
        v[i] = word % 100;
        if (v[i] >= kKT7833Reads[i].count) return badReply();
    }
    for (int k = 0; k < 2; ++k) {
        const auto ch = static_cast<std::size_t>(k);
        // The first channel uses v[0] and v[1], the second v[2] and v[3].
        const int range = v[2 * ch], coupling = v[2 * ch + 1];
        s.voltsPerDivision[ch] = range; // the field holds the range index itself
        s.coupling[ch] = coupling;
        ui::setValue(panel, cp::range(k), range);
        ui::setValue(panel, cp::rangeTwin(k), range);
        ui::setValue(panel, cp::coupling(k), coupling);
    }
    // Time base and trigger settings go to the panel only; SetUp is not changed for them.
    ui::setValue(panel, cp::TimeBase, v[4]);
    ui::setValue(panel, cp::TriggerMode, v[5]);
    ui::setValue(panel, cp::TriggerSource, v[6]);
    ui::setValue(panel, cp::TriggerCoupling, v[7]);
    ui::setValue(panel, cp::TriggerSlope, v[8]);
    kt7833::discardInput(session);
    return 0;
}

// Asks every question before interpreting any answer, so a link lost on the way changes neither
// SetUp nor the panel.
int readBackKT5833(link::Session& session, int panel) {
    auto& s = instrumentGlobals().SetUp;
    // Reduces a query to success or failure, so the chains of conditions below stop at the first
    // one that fails and send nothing further.
    auto ask = [&](const std::string& command, std::string& reply) {
        return query(session, command, kReplyMax, reply) >= 0;
    };
    KT5833Replies r;
    for (std::size_t i = 0; i < 2; ++i) {
        // The commands number the inputs from 1, the arrays from 0.
        const std::string n = std::to_string(i + 1);
        if (!ask("INP" + n + ":RANG?\n", r.range[i]) || !ask("INP" + n + ":COUP?\n", r.coupling[i]))
            return linkFailed();
    }
    if (!ask("TIM:RANG?\n", r.timeBase) || !ask("TRIG:SOUR?\n", r.source) ||
        !ask("ACQ:MODE?\n", r.acquisition))
        return linkFailed();
    // In single mode the second condition is not evaluated, so the query is not sent and the empty
    // reply stays unused.
    if (!isSingleAcquisition(r.acquisition) && !ask("TIM:MODE?\n", r.timeMode)) return linkFailed();
    if (!ask("TRIG:COUP?\n", r.triggerCoupling) || !ask("TRIG:SLOP?\n", r.slope) ||
        !ask("INIT:CONT?\n", r.running))
        return linkFailed();

    const KT5833Settings v = interpretKT5833(r);
    const std::uint8_t family = s.FamilyCode;
    for (int i = 0; i < 2; ++i) {
        const auto ch = static_cast<std::size_t>(i);
        // A reply that could not be read keeps the previous value in SetUp. The controls are then
        // set from SetUp, so they show that older value.
        if (v.voltsPerDivision[ch]) s.voltsPerDivision[ch] = *v.voltsPerDivision[ch];
        if (v.coupling[ch]) s.coupling[ch] = *v.coupling[ch];
        const int index = IndexVolt(family, s.voltsPerDivision[ch]);
        ui::setValue(panel, cp::range(i), index);
        ui::setValue(panel, cp::rangeTwin(i), index);
        ui::setValue(panel, cp::coupling(i), s.coupling[ch]);
    }
    // The time base is not stored in SetUp here, so an unreadable reply simply leaves the ring
    // where it was.
    if (v.secondsPerDivision) ui::setValue(panel, cp::TimeBase, IndexBdt(family, *v.secondsPerDivision));
    if (v.source) ui::setValue(panel, cp::TriggerSource, *v.source);
    if (v.mode) ui::setValue(panel, cp::TriggerMode, *v.mode);
    ui::setValue(panel, cp::TriggerCoupling, v.triggerCoupling);
    if (v.slope) ui::setValue(panel, cp::TriggerSlope, *v.slope);
    s.runState = v.runState;
    return 0;
}

// Chooses the read-back by family and passes on its result. The offset factors go back to 1 in
// every case, even with no session. A missing session is an error with a message for the current
// family, and a quiet 0 for the others.
int LectureConfig() {
    auto& g = instrumentGlobals();
    auto& s = g.SetUp;
    for (double& f : s.offsetFactor)
        f = 1.0;
    const int panel = controlPanel();
    const std::uint8_t family = s.FamilyCode;
    if (family == kFamilyCurrent) {
        // Cleared before the session is tested, so the channels also count as off when the link is
        // missing.
        for (auto& on : s.channelOn)
            on = 0;
        if (!g.session) return linkFailed();
        return readBackCurrent(*g.session, panel);
    }
    if (!g.session) return 0;
    if (family == kFamilyKT7833) return readBackKT7833(*g.session, panel);
    if (isKT5833Family(family)) return readBackKT5833(*g.session, panel);
    // A family without a read-back here ends with success, having only had its offset factors
    // reset.
    return 0;
}

} // namespace vk::control
