// The KT6333 family's setup view: the big-endian setup record that begins with "KT6", shown as a
// table of the four traces, the time base, the trace functions or XY sources, and the trigger.
#include "instrument/setup_view/setup_format.h"
#include "instrument/setup_view/setup_texts.h"
#include "instrument/setup_view/setup_views.h"
#include "instrument/volt_time_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace vk::instrument::setup_view {

namespace {

// Indexed by the size word at byte 30 of the record.
constexpr std::array<int, 4> cmdSize{1000, 2000, 5000, 10000};
constexpr std::array<std::string_view, 3> kKt6333Couplings{"AC", "DC", "GND"};
constexpr std::array<std::string_view, 5> kTimeBaseModes{"A", "B", "A&B", "XY", "A&XY"};
constexpr std::array<std::string_view, 2> kKt6333TvStandards{"525", "625"};
constexpr std::array<std::string_view, 2> kKt6333TvPolarities{"-", "+"};
constexpr std::string_view kSignature = "KT6";
// The whole signature must lie within this span, so it can begin at byte 17 at the latest.
constexpr std::size_t kSignatureSpan = 20;
constexpr std::size_t kRecordBytes = 320; // the furthest field read ends at 316
constexpr int kTraces = 4;
// As a trigger source, 0 to 3 are the traces and 4 is the mains, which has a name and a slope but
// no level.
constexpr int kMains = 4;
constexpr int kModeXY = 3, kModeAXY = 4;

// The record from its signature on, bytes beyond the file reading as zeros.
class Record {
public:
    // Copies the bytes, so the record does not depend on the file buffer afterwards. The copy
    // stops at the shorter of the two lengths.
    explicit Record(std::span<const std::uint8_t> from) {
        for (std::size_t k = 0; k < bytes_.size() && k < from.size(); ++k)
            bytes_[k] = from[k];
    }
    // High byte first. There is no bounds test, so `at` must not exceed kRecordBytes - 2.
    int u16(std::size_t at) const { return bytes_[at] << 8 | bytes_[at + 1]; }
    // The cast through 16 bits restores the sign: 0xFFFF reads as -1.
    int i16(std::size_t at) const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(at))); }
    // Each half is made unsigned before the shift, since a high half of 0x8000 or more would not
    // fit a signed int.
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(u16(at)) << 16 | static_cast<std::uint32_t>(u16(at + 2));
    }
    // The decimal number at `at` ("%f"): 0 when none stands there.
    double number(std::size_t at) const {
        const char* first = reinterpret_cast<const char*>(bytes_.data()) + at;
        const char* last = reinterpret_cast<const char*>(bytes_.data()) + bytes_.size();
        // from_chars does not skip leading blanks itself, so a padded number would otherwise fail
        // and read as 0.
        while (first < last && *first == ' ')
            ++first;
        double v = 0;
        const auto r = std::from_chars(first, last, v);
        // from_chars also accepts "inf" and "nan"; the finite test turns those into 0 like any
        // failed read.
        return r.ec == std::errc() && std::isfinite(v) ? v : 0;
    }

private:
    std::array<std::uint8_t, kRecordBytes> bytes_{};
};

// A kind of 1 marks a memory trace, shown as M, and other values a live one. The position is in
// raw units, 50 to a division; the probe exponent is a power of ten; a factor of 80 leaves the
// scale unchanged.
struct Trace {
    int displayed, inversion, coupling, probeExponent, kind, position, voltIndex, factor;
};

class Kt6333View {
public:
    // The view keeps a reference to the record, which must outlive it.
    Kt6333View(const Record& r, int langue) : r_(r), langue_(langue), tables_(VoltTimeTables::standard()) {
        for (int k = 0; k < kTraces; ++k) {
            // Four fields come from a block of 10 bytes per trace, the other four from separate
            // lists with one word per trace. Trace 2 has its block at 210 and its volt index at
            // 176. The values must follow the order of the members of Trace.
            const std::size_t g = 190 + 10 * static_cast<std::size_t>(k);
            const std::size_t i = static_cast<std::size_t>(k);
            traces_[i] = {r.u16(g),           r.u16(g + 2),      r.u16(g + 6),       r.i16(g + 8),
                          r.u16(290 + 2 * i), r.i16(48 + 2 * i), r.u16(172 + 2 * i), r.i16(180 + 2 * i)};
        }
    }

    SetupCells build() {
        vertical();
        const int mode = r_.u16(36);
        horizontal(mode);
        // In the XY modes the words at 304 and 306 name the X and Y sources, which horizontal()
        // shows. They are the same words functionText() reads as operands, so the function block
        // is left out.
        if (mode != kModeXY && mode != kModeAXY) functions();
        trigger();
        return out_.take();
    }

private:
    static std::string str(std::string_view v) { return std::string(v); }

    // The name of trace k (C1..C4, M1..M4 in English), kUnknownValue outside 0 to 3.
    std::string traceName(long long k) const {
        if (k < 0 || k >= kTraces) return str(kUnknownValue);
        const int kind = traces_[static_cast<std::size_t>(k)].kind == 1 ? 1 : 0;
        // Live names start at entry 0 and memory names at entry 5, with the mains between them at
        // 4. Trace 1 is therefore entry 1 when live and entry 6 when a memory.
        return str(cmdVoie.word(5 * kind + static_cast<int>(k), langue_));
    }
    // Trigger sources are named as live channels whatever the trace now holds, and the mains is
    // allowed as entry 4.
    std::string liveName(long long source) const {
        return source >= 0 && source <= kMains ? str(cmdVoie.word(static_cast<int>(source), langue_))
                                               : str(kUnknownValue);
    }
    std::optional<double> timeBase(long long index) const {
        if (index < 0 || index >= static_cast<long long>(tables_.cmdTimeBase.size())) return std::nullopt;
        return tables_.cmdTimeBase[static_cast<std::size_t>(index)];
    }
    // Volts per raw unit of trace k (50 units per division), without the expansion.
    std::optional<double> voltsPerUnit(long long k) const {
        if (k < 0 || k >= kTraces) return std::nullopt;
        const Trace& t = traces_[static_cast<std::size_t>(k)];
        // The index was read as an unsigned word, so it cannot be negative and the upper limit is
        // enough.
        if (t.voltIndex >= static_cast<int>(tables_.cmdVolt.size())) return std::nullopt;
        // With 1 V per division, factor 80 and probe exponent 1, this is 1 / 50 x 1 x 10 = 0.2 V
        // per unit.
        return tables_.cmdVolt[static_cast<std::size_t>(t.voltIndex)] / 50 * t.factor / 80 *
               std::pow(10.0, t.probeExponent);
    }
    static std::string volts(std::optional<double> v) { return v ? FormatVoltSetup(*v) : str(kUnknownValue); }
    static std::string seconds(std::optional<double> t) {
        return t ? FormatSecondeSetup(*t) : str(kUnknownValue);
    }
    // The trigger level of source k from the level word at `levels`; none for the mains.
    std::string level(long long k, std::size_t levels) const {
        if (k == kMains) return "";
        // This call also checks k: anything outside 0 to 3 gives no value and returns before
        // traces_ is indexed.
        const auto perUnit = voltsPerUnit(k);
        if (!perUnit) return str(kUnknownValue);
        const std::size_t i = static_cast<std::size_t>(k);
        // A level word equal to the position plus 600 means 0 V, and a larger word means a lower
        // level. Position 0, word 550 and 0.02 V per unit give 50 x 0.02 = 1 V.
        return volts((traces_[i].position + 600 - r_.i16(levels + 2 * i)) * *perUnit);
    }
    std::string slope(long long k) const {
        if (k < 0 || k > kMains) return str(kUnknownValue);
        return str(pick(cmdPente, r_.u16(102 + 2 * static_cast<std::size_t>(k)), langue_));
    }

    void vertical() {
        constexpr int kLabel = 10;
        out_.heading(2, 0, str(label::modeVer.in(langue_)));
        // The labels stand in row order, 3 to 10. The loop below counts to 8 and the values
        // further down use fixed rows, so a new label needs a change in all three places.
        const Label* labels[] = {&label::trace_Etat, &label::ampli, &label::decad, &label::coupl,
                                 &label::limit,      &label::inver, &label::taill, &label::base_A};
        for (int i = 0; i < 8; ++i)
            out_.text(3 + i, kLabel, str(labels[i]->in(langue_)));
        const auto tb = timeBase(r_.u16(28));
        for (int k = 0; k < kTraces; ++k) {
            const Trace& t = traces_[static_cast<std::size_t>(k)];
            const int left = 120 + 80 * k;
            out_.text(3, left, fmt::format("{}/{}", traceName(k), pick(cmdActif, t.displayed, langue_)));
            // A trace that is off or holds a memory shows its name and state alone; its other rows
            // stay empty.
            if (t.displayed != 1 || t.kind != 0) continue;
            const auto perUnit = voltsPerUnit(k);
            // Fifty units make a division, and the signed word at 62 is the expansion as a power
            // of two: -1 halves the volts per division, 1 doubles them. It is one word for all
            // traces.
            out_.text(
                4, left,
                volts(perUnit ? std::optional(*perUnit * 50 * std::pow(2.0, r_.i16(62))) : std::nullopt));
            // The sign is turned: position 100 at 0.02 V per unit is shown as -2 V.
            out_.text(5, left, volts(perUnit ? std::optional(-t.position * *perUnit) : std::nullopt));
            out_.text(6, left, str(pick(kKt6333Couplings, t.coupling)));
            out_.text(7, left, str(pick(cmdOn_Off, r_.u16(188), langue_)));
            out_.text(8, left, str(pick(cmdOn_Off, t.inversion, langue_)));
            const int size = r_.u16(30);
            out_.text(9, left,
                      size < static_cast<int>(cmdSize.size())
                          ? fmt::format("{}", cmdSize[static_cast<std::size_t>(size)])
                          : str(kUnknownValue));
            // The signed word at 56 scales the time base in 128ths, so 64 shows half the time per
            // division.
            out_.text(10, left, seconds(tb ? std::optional(*tb * r_.i16(56) / 128) : std::nullopt));
        }
    }

    void horizontal(int mode) {
        constexpr int kLabel = 10, kValue = 120;
        out_.heading(12, 0, str(label::modeHor.in(langue_)));
        auto line = [&](int row, const Label& l, std::string v) {
            out_.text(row, kLabel, str(l.in(langue_)));
            out_.text(row, kValue, std::move(v));
        };
        const auto tb = timeBase(r_.u16(28));
        // The delay is stored in hundredths of a division: 250 at 1 ms per division is 2.5 ms.
        line(13, label::delap, seconds(tb ? std::optional(r_.u32(32) / 100.0 * *tb) : std::nullopt));
        line(14, label::bdtva, str(pick(kTimeBaseModes, mode)));
        // Base B and the X source share row 15, which works because the two conditions cannot both
        // hold.
        if (mode == 1 || mode == 2) line(15, label::baseB, seconds(timeBase(r_.u16(58))));
        if (mode == kModeXY || mode == kModeAXY) {
            line(15, label::srceX, traceName(r_.u16(304)));
            line(16, label::srceY, traceName(r_.u16(306)));
        }
    }

    // Returns the formula of function f, counted from 0. For the integral it also writes the sign
    // itself at column 50 of the given row, just left of the text the caller places at 60.
    std::string functionText(int f, int row) {
        // Each function takes 8 bytes: the type first, the operands at 4 and 6. The second
        // function thus ends at byte 316, which sets the size of the record.
        const std::size_t at = 300 + 8 * static_cast<std::size_t>(f);
        const int type = r_.u16(at);
        const std::string a = traceName(r_.u16(at + 4));
        switch (type) {
        case 0:
            return str(cmdSigne.word(0, langue_));
        case 1:
        case 2:
        case 3:
            return fmt::format("{} {} {}", a, cmdSigne.word(type, langue_), traceName(r_.u16(at + 6)));
        case 4:
            return "ext";
        case 5:
            return fmt::format("FFT({})", a);
        case 6:
            out_.text(row, 50, "\u222B"); // the integral sign
            return fmt::format("{} * dt", a);
        case 7:
            return fmt::format("d{}/dt", a);
        default:
            return str(kUnknownValue);
        }
    }

    void functions() {
        // The number written at byte 12 decides between two functions and one. When no number can
        // be read it counts as 0, so two are shown.
        const bool two = r_.number(12) < 3.0;
        out_.heading(18, 0, str((two ? label::foncSpe : label::foncMat).in(langue_)));
        const int count = two ? 2 : 1;
        for (int f = 0; f < count; ++f) {
            const int row = 19 + f;
            out_.text(row, 10, two ? fmt::format("F{} :", f + 1) : std::string("F :"));
            out_.text(row, 60, functionText(f, row));
        }
    }

    void trigger() {
        constexpr int kLabel = 210, kValue = 330;
        out_.heading(12, 200, str(label::declenc.in(langue_)));
        out_.text(12, kValue, str(pick(cmdTrigg, r_.u16(40), langue_)));
        int row = 13;
        // Rows are handed out in call order, so the branches below can add different numbers of
        // rows without leaving gaps.
        auto line = [&](const Label& l, std::string v) {
            out_.text(row, kLabel, str(l.in(langue_)));
            out_.text(row++, kValue, std::move(v));
        };
        const int type = r_.u16(132);
        line(label::modes, str(pick(cmdMode, type, langue_)));
        const int source = r_.u16(140);
        // Two lists of level words, one word per source: the second holds the other limit used
        // when the window is on.
        constexpr std::size_t kLevels = 112, kWindowLevels = 122;
        // Types 0 to 2 begin with the same source, slope and level; type 0 may add a window, types
        // 1 and 2 add a qualifier. A type above 3 ends with just its mode row.
        if (type >= 0 && type <= 2) {
            line(label::srdec, liveName(source));
            line(label::ptdec, slope(source));
            line(label::nidec, level(source, kLevels));
            if (type == 0) {
                const int window = r_.u16(134);
                line(label::fenet, str(pick(cmdOn_Off, window, langue_)));
                if (window == 1) line(label::nifen, level(source, kWindowLevels));
            } else {
                const int qualifier = r_.u16(136);
                line(label::srqua, liveName(qualifier));
                line(label::ptqua, slope(qualifier));
                line(label::niqua, level(qualifier, kLevels));
                if (type == 1) {
                    const std::uint32_t v = r_.u32(144);
                    // Two scales meet at 10 ms. Up to 499998 a step is 20 ns, so 0 gives 40 ns and
                    // 499998 gives 10 ms; beyond that a step is 1 µs, and 499999 gives 10.001 ms.
                    const double delay = v <= 499998 ? (v + 2.0) * 20e-9 : (v - 489998.0) * 1e-6;
                    line(label::delav, FormatSecondeSetup(delay));
                } else {
                    line(label::srcom, liveName(source));
                    line(label::ptcom, slope(source));
                    line(label::nicom, level(source, kLevels));
                    // The count is stored one too low. The wider type keeps the largest stored
                    // value from wrapping to 0 when 1 is added.
                    line(label::compt, fmt::format("{}", static_cast<long long>(r_.u32(148)) + 1));
                }
            }
        } else if (type == 3) {
            // In this type the source comes from its own word at 170, not from the one at 140.
            line(label::srdec, liveName(r_.u16(170)));
            const int standard = r_.u16(152);
            const int field = r_.u16(156);
            line(label::stand, str(pick(kKt6333TvStandards, standard)));
            line(label::polar, str(pick(kKt6333TvPolarities, r_.u16(154))));
            line(label::trame, str(pick(cmdTrame, field, langue_)));
            // The first line of each field: entry 2 x standard + field, both 0 or 1.
            if (standard <= 1 && field <= 1) {
                const int first = r_.u16(162 + 2 * static_cast<std::size_t>(2 * standard + field));
                line(label::ligne, fmt::format("{}", first + 1 + 313 * standard * field));
            } else {
                line(label::ligne, str(kUnknownValue));
            }
        }
    }

    const Record& r_;
    int langue_;
    VoltTimeTables tables_;
    std::array<Trace, kTraces> traces_{};
    CellWriter out_;
};

} // namespace

// Returns no table without the signature. Otherwise the record is read and each part is written,
// with missing bytes taken as 0.
std::optional<SetupCells> kt6333SetupCells(std::span<const std::uint8_t> file, int langue) {
    file = file.first(std::min(file.size(), kOlderReadLimit));
    const std::string_view head(reinterpret_cast<const char*>(file.data()),
                                std::min(file.size(), kSignatureSpan));
    const auto at = head.find(kSignature);
    if (at == std::string_view::npos) return std::nullopt;
    // All offsets in the view count from the signature, so any bytes before it are dropped here.
    // The record is a named local because the view refers to it until build() is done.
    const Record record(file.subspan(at));
    return Kt6333View(record, langue).build();
}

} // namespace vk::instrument::setup_view
