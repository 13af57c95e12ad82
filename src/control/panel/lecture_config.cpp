// `LectureConfig`: the connected instrument's settings read into `SetUp` and the Control panel,
// each family its own way. A reply is checked whole before anything is applied.
#include "control/panel/lecture_config.h"

#include "control/panel/control_panel.h"
#include "control/panel/control_panel_ids.h"
#include "control/panel/index_tables.h"
#include "instrument/driver/driver_io.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/register_map.h"
#include "platform/message_numbers.h"
#include "platform/text/scan.h"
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
    int address;
    int count;
};
namespace r7 = kt7833::reg;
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

char at(const std::string& reply, std::size_t i) {
    return i < reply.size() ? reply[i] : '\0';
}

std::optional<double> number(const std::string& reply) {
    return text::TextScanner(reply).readDouble();
}
} // namespace

int linkFailed() {
    shell::PopupErreur(msg::Timeout);
    return -1;
}

int badReply() {
    shell::PopupErreur(msg::ResponseError);
    return -1;
}

int readBackKT7833(link::Session& session, int panel) {
    auto& s = instrumentGlobals().SetUp;
    kt7833::discardInput(session);
    std::array<int, kKT7833Reads.size()> v{};
    for (std::size_t i = 0; i < kKT7833Reads.size(); ++i) {
        // The value is the data word's last two digits.
        int word = 0;
        if (kt7833::readRegister(session, kKT7833Reads[i].address, kt7833::Pace::BackToBack, word) < 0)
            return linkFailed();
        v[i] = word % 100;
        if (v[i] >= kKT7833Reads[i].count) return badReply();
    }
    for (int k = 0; k < 2; ++k) {
        const auto ch = static_cast<std::size_t>(k);
        const int range = v[2 * ch], coupling = v[2 * ch + 1];
        s.voltsPerDivision[ch] = range; // the field holds the range index itself
        s.coupling[ch] = coupling;
        ui::setValue(panel, cp::range(k), range);
        ui::setValue(panel, cp::rangeTwin(k), range);
        ui::setValue(panel, cp::coupling(k), coupling);
    }
    ui::setValue(panel, cp::TimeBase, v[4]);
    ui::setValue(panel, cp::TriggerMode, v[5]);
    ui::setValue(panel, cp::TriggerSource, v[6]);
    ui::setValue(panel, cp::TriggerCoupling, v[7]);
    ui::setValue(panel, cp::TriggerSlope, v[8]);
    kt7833::discardInput(session);
    return 0;
}

int readBackKT5833(link::Session& session, int panel) {
    auto& s = instrumentGlobals().SetUp;
    auto ask = [&](const std::string& command, std::string& reply) {
        return query(session, command, kReplyMax, reply) >= 0;
    };
    std::array<std::string, 2> range, coupling;
    std::string timeBase, source, acquisition, timeMode, triggerCoupling, slope, running;
    for (int i = 0; i < 2; ++i)
        if (!ask("INP" + std::to_string(i + 1) + ":RANG?\n", range[static_cast<std::size_t>(i)]) ||
            !ask("INP" + std::to_string(i + 1) + ":COUP?\n", coupling[static_cast<std::size_t>(i)]))
            return linkFailed();
    if (!ask("TIM:RANG?\n", timeBase) || !ask("TRIG:SOUR?\n", source) || !ask("ACQ:MODE?\n", acquisition))
        return linkFailed();
    if (at(acquisition, 0) != 'S' && !ask("TIM:MODE?\n", timeMode)) return linkFailed();
    if (!ask("TRIG:COUP?\n", triggerCoupling) || !ask("TRIG:SLOP?\n", slope) || !ask("INIT:CONT?\n", running))
        return linkFailed();

    const std::uint8_t family = s.FamilyCode;
    for (int i = 0; i < 2; ++i) {
        const auto ch = static_cast<std::size_t>(i);
        if (const auto vpd = number(range[ch])) s.voltsPerDivision[ch] = *vpd;
        switch (at(coupling[ch], 0)) {
        case 'A':
            s.coupling[ch] = 0;
            break;
        case 'D':
            s.coupling[ch] = 1;
            break;
        case 'G':
            s.coupling[ch] = 2;
            break;
        default:
            break;
        }
        const int index = IndexVolt(family, s.voltsPerDivision[ch]);
        ui::setValue(panel, cp::range(i), index);
        ui::setValue(panel, cp::rangeTwin(i), index);
        ui::setValue(panel, cp::coupling(i), s.coupling[ch]);
    }
    if (const auto seconds = number(timeBase)) ui::setValue(panel, cp::TimeBase, IndexBdt(family, *seconds));

    std::optional<int> src;
    if (at(source, 2) == '1')
        src = 0;
    else if (at(source, 2) == '2')
        src = 1;
    else if (at(source, 0) == 'A')
        src = 2;
    else if (at(source, 0) == 'L')
        src = 3;
    else if (at(source, 0) == 'E')
        src = 4;
    if (src) ui::setValue(panel, cp::TriggerSource, *src);

    std::optional<int> mode;
    if (at(acquisition, 0) == 'S')
        mode = 2;
    else if (at(timeMode, 0) == 'A')
        mode = 0;
    else if (at(timeMode, 0) == 'N')
        mode = 1;
    if (mode) ui::setValue(panel, cp::TriggerMode, *mode);

    int tc = 4;
    switch (at(triggerCoupling, 0)) {
    case 'D':
        tc = 0;
        break;
    case 'A':
        tc = 1;
        break;
    case 'L':
        tc = 2;
        break;
    case 'H':
        tc = 3;
        break;
    default:
        tc = at(triggerCoupling, 3) == 'V' ? 5 : 4;
        break;
    }
    ui::setValue(panel, cp::TriggerCoupling, tc);

    if (at(slope, 0) == '+')
        ui::setValue(panel, cp::TriggerSlope, 1);
    else if (at(slope, 0) == '-')
        ui::setValue(panel, cp::TriggerSlope, 0);

    s.runState = at(running, 1) == 'N' || at(running, 0) == '1' ? 0 : 1;
    return 0;
}

int LectureConfig() {
    auto& g = instrumentGlobals();
    auto& s = g.SetUp;
    for (double& f : s.offsetFactor)
        f = 1.0;
    const int panel = controlPanel();
    const std::uint8_t family = s.FamilyCode;
    if (family == kFamilyCurrent) {
        for (auto& on : s.channelOn)
            on = 0;
        if (!g.session) return linkFailed();
        return readBackCurrent(*g.session, panel);
    }
    if (!g.session) return 0;
    if (family == kFamilyKT7833) return readBackKT7833(*g.session, panel);
    if (isKT5833Family(family)) return readBackKT5833(*g.session, panel);
    return 0;
}

} // namespace vk::control
