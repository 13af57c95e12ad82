/*
 * Asks the instrument for its settings one query at a time and turns the replies into ring values.
 * A single Asker carries all the queries and remembers the first negative status; from then on it
 * returns empty replies without using the link, so the function can run to its end without a check
 * after each step.
 */
#include "control/older/readback6333.h"

#include "control/panel/index_tables.h"
#include "control/panel/kt5833_replies.h"
#include "instrument/driver/driver_io.h"
#include "instrument/instrument_state.h"
#include "platform/text/format.h"
#include "platform/text/scan.h"

#include <string>
#include <string_view>

namespace vk::control::older {

namespace {
constexpr std::size_t kReadbackReplyMax = 50;
// Reverses the table index: index 0 gives ring value 34 and index 10 gives 24.
constexpr int kTimeBaseTop = 34;
constexpr std::size_t kRunStateWindow = 10;

class Asker {
public:
    explicit Asker(link::Session& session) : session_(session) {}
    // Once the link is lost nothing more is asked: every query would only wait for its time-out.
    std::string ask(const std::string& command) {
        std::string reply;
        if (first_ < 0) return reply;
        const link::Status s = instrument::query(session_, command, kReadbackReplyMax, reply);
        if (s < 0 && first_ >= 0) first_ = s;
        return reply;
    }
    link::Status status() const { return first_; }

private:
    link::Session& session_;
    link::Status first_ = link::kSuccess;
};

// Gives a null character past the end, so short or empty replies simply fail the comparisons
// below.
char at(std::string_view reply, std::size_t i) {
    return i < reply.size() ? reply[i] : '\0';
}

std::optional<double> number(std::string_view reply) {
    return text::TextScanner(reply).readDouble();
}

} // namespace

link::Status readSettings6333(link::Session& session, Settings6333& out) {
    Asker a(session);
    for (std::size_t k = 0; k < out.range.size(); ++k) {
        const std::string ch = text::fmtInt(static_cast<long long>(k + 1));
        if (const auto v = number(a.ask(":SENS:VOLT" + ch + ":PTP?\n")))
            out.range[k] = IndexVolt(instrument::kFamilyKT6333, *v);
        out.coupling[k] = inputCoupling(a.ask(":INP" + ch + ":COUP?\n"));
    }
    if (const auto t = number(a.ask(":SENS:SWE1:TINT?\n")))
        out.timeBase = kTimeBaseTop - IndexBdt(instrument::kFamilyKT6333, *t);

    const std::string source = a.ask(":TRIG:SOUR?\n");
    // The fourth character is tried first as a channel digit: '3' gives 2. Only when it is not '1'
    // to '4' does a leading 'L' give 4.
    if (const char c = at(source, 3); c >= '1' && c <= '4')
        out.triggerSource = c - '1';
    else if (at(source, 0) == 'L')
        out.triggerSource = 4;

    const char slope = at(a.ask(":TRIG:SLOP?\n"), 0);
    if (slope == 'P') out.triggerSlope = 1;
    if (slope == 'N') out.triggerSlope = 0;

    // A '1' here settles the coupling as 2 and the other two queries are not sent. Otherwise 'A'
    // gives 0 and 'D' gives 1, and an active filter adds 3, so 'D' with the filter gives 4.
    if (at(a.ask(":TRIG:FILT:HPAS?\n"), 0) == '1') {
        out.triggerCoupling = 2;
    } else {
        const char c = at(a.ask(":TRIG:COUP?\n"), 0);
        std::optional<int> v = c == 'A'   ? std::optional<int>(0)
                               : c == 'D' ? std::optional<int>(1)
                                          : std::nullopt;
        if (at(a.ask(":TRIG:FILT?\n"), 0) == '1' && v) *v += 3;
        out.triggerCoupling = v;
    }

    if (at(a.ask(":TRIG:ATR?\n"), 0) == '1') {
        out.triggerMode = 0;
    } else {
        out.triggerMode = at(a.ask(":TRIG:LEV:AUTO?\n"), 0) == '1' ? 3 : 1;
    }

    const std::string run = a.ask(":INIT:CONT:NAME?\n");
    // Both characters of ",0" must lie within the first ten, so the match can start at index 8 at
    // the latest.
    out.runState =
        std::string_view(run).substr(0, kRunStateWindow).find(",0") != std::string_view::npos ? 1 : 0;
    return a.status();
}

} // namespace vk::control::older
