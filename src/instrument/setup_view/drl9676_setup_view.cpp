// The current family's setup view: a settings record laid out as a table of its channels, time
// base and trigger.
#include "instrument/settings_record/settings_record.h"
#include "instrument/setup_view/setup_format.h"
#include "instrument/setup_view/setup_texts.h"
#include "instrument/setup_view/setup_views.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace vk::instrument::setup_view {

namespace {

namespace s = settings;

// The order is relied on below: 0 to 3 are the channels, 4 to 6 match the kSource constants, and
// the Math names start at 7 so that 7 + channel finds the right one.
constexpr std::array<std::string_view, 11> cmdCH{"CH1",   "CH2",   "CH3",   "CH4",   "LINE", "EXT",
                                                 "EXT/5", "Math1", "Math2", "Math3", "Math4"};
constexpr std::array<std::string_view, 3> cmdCH_HS{"Ch A", "Ch B", "Ch M"};
constexpr std::array<std::string_view, 3> cmdCoupl{"AC", "DC", "GND"};
constexpr std::array<std::string_view, 6> cmdCouplTri{"AC", "DC", "LFR", "HFR", "TV-TRAME", "TV-LINE"};
constexpr std::array<std::string_view, 7> modeNames{"Oscilloscope", "Recorder", "Analyser", "Multimeter",
                                                    "Monitor",      "Logger",   "Home"};
constexpr std::array<std::string_view, 4> addedFunctions{"", "Bus Analysis", "Eye Diagram", "Cumul"};
// The empty last entry makes comparison 3 show the duration without a sign.
constexpr std::array<std::string_view, 4> comparisons{"<", "=", ">", ""};
constexpr std::array<std::string_view, 2> tvStandards{"525", "625"};

// Columns and rows of the table.
constexpr int kLabelLeft = 10;
constexpr int kValueLeft = 120;
constexpr int kChannelStep = 80;
constexpr int kTriggerHeadingLeft = 200;
constexpr int kTriggerLabelLeft = 210;
constexpr int kTriggerValueLeft = 330;
constexpr int kSourceLine = 4, kSourceExt = 5, kSourceExt5 = 6;
constexpr double kNanosecond = 1e-9;

// Position units and samples per division, by variant: the values the Control panel's read-back
// takes for the models that send each record (Pavona IV: 125 and 100000 / 10; Quillaven: 24 and
// 2500 / 10; every other model: 22 and 5000).
struct Scale {
    // Position units divide positions and trigger levels; samples per division divide the trigger
    // delay. Being doubles, they keep the fractions of the integer fields they divide.
    double positionUnits;
    double samplesPerDivision;
};
Scale scaleOf(s::Variant v) {
    switch (v) {
    case s::Variant::PavonaFile:
    case s::Variant::Pavona:
        return {125, 10000};
    case s::Variant::Quillaven:
        return {24, 250};
    default:
        return {22, 5000};
    }
}

// Never returns Unknown, which is what guarantees the caller a record from fromVariant.
s::Variant variantOf(std::size_t size) {
    const auto v = s::variantOfSize(size);
    // "#4" is looked for only in a file whose size is none of the record sizes.
    return v == s::Variant::Unknown ? s::Variant::Block : v;
}

// Unlike indexOr, an index outside the table does not fall back to entry 0: it gives no value, and
// the view shows the unknown text instead of a plausible but wrong setting.
std::optional<double> tableEntry(std::span<const double> table, long long index) {
    if (index < 0 || index >= static_cast<long long>(table.size())) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

std::string voltText(std::optional<double> v) {
    return v ? FormatVoltSetup(*v) : std::string(kUnknownValue);
}

std::string secondText(std::optional<double> t) {
    return t ? FormatSecondeSetup(*t) : std::string(kUnknownValue);
}

std::string modeText(const s::SettingsRecord& r) {
    // The bit coding names an added function, the nibble coding the persistence.
    const s::Mode m = r.mode();
    // An unknown mode leaves the name empty. Since decodeMode sets either the added function or
    // the persistence, at most one suffix applies: word 0x22 in an extended record reads "Recorder
    // + Eye Diagram".
    const std::string name(m.mode == s::kUnknownMode ? std::string_view() : pick(modeNames, m.mode));
    if (m.addedFunction != 0) return fmt::format("{} + {}", name, pick(addedFunctions, m.addedFunction));
    return m.persistence ? fmt::format("{} + Persistence", name) : name;
}

// Writes the cells of one record. It refers to the record and both tables without copying them, so
// these must outlive it, and build is meant to run once per object because it hands over the
// collected cells.
class CurrentView {
public:
    CurrentView(const s::SettingsRecord& r, std::size_t size, int langue, std::span<const double> cmdVolt,
                std::span<const double> cmdTimeBase)
        : r_(r), size_(size), langue_(langue), cmdVolt_(cmdVolt), cmdTimeBase_(cmdTimeBase),
          scale_(scaleOf(r.variant())) {}

    SetupCells build(std::span<const std::uint8_t> file) {
        out_.heading(2, 0, std::string(label::modeScope.in(langue_)));
        out_.text(2, kValueLeft, modeText(r_));
        vertical();
        const auto word = r_.modeWord();
        // The raw word is tested, not the decoded mode: 0 and 0x10 add the time base and trigger
        // parts, while 0x20 leaves just the vertical part.
        if (word == 0 || (word & 0x10) != 0) {
            horizontal();
            trigger();
        }
        if (r_.variant() == s::Variant::Block) {
            const std::string_view head(reinterpret_cast<const char*>(file.data()),
                                        std::min(file.size(), kHeadBytes));
            // Text ahead of the first '#' goes to the footer, cut at a NUL. Without a '#', find
            // returns npos and substr keeps the whole head.
            std::string_view shown = head.substr(0, head.find('#'));
            shown = shown.substr(0, shown.find('\0'));
            out_.at(kFooterTop, kLabelLeft, std::string(shown));
        }
        return out_.take();
    }

private:
    std::optional<double> volts(int k) const { return tableEntry(cmdVolt_, r_.voltIndex(k)); }
    std::optional<double> timeBase() const { return tableEntry(cmdTimeBase_, r_.timeBaseIndex()); }
    // These two records carry two channels, so their third and fourth columns have no data behind
    // them. The test uses the size given by the caller, not the variant.
    bool smallRecord() const { return size_ == s::kHandheldSize || size_ == s::kQuillavenSize; }

    void vertical() {
        out_.heading(4, 0, std::string(label::modeVer.in(langue_)));
        const Label* labels[] = {&label::trace_Etat, &label::ampli, &label::decad, &label::coupl,
                                 &label::limit};
        // Label i belongs to row 5 + i; the value rows 5 to 9 below must keep the same order.
        for (int i = 0; i < 5; ++i)
            out_.text(5 + i, kLabelLeft, std::string(labels[i]->in(langue_)));
        const int mask = r_.inputMask();
        for (int c = 0; c < 4; ++c) {
            const int left = kValueLeft + kChannelStep * c;
            if (c >= 2 && smallRecord()) {
                out_.text(5, left, "");
                continue;
            }
            // Decides whether a column is a real input or a Math channel. Mask 9 stands for inputs
            // 1 and 4, so the columns read CH1, Math2, Math3, CH4; mask 3 gives CH1, CH2, Math3,
            // Math4; mask 15 gives four inputs.
            const bool full =
                c == 0 || (c == 1 && mask != 9) || (c == 2 && mask == 15) || (c == 3 && (mask & 8));
            const auto displayed = pick(cmdActif, r_.channel(c).displayed, langue_);
            if (!full) {
                // A Math column gets its name and state but no sensitivity, offset, coupling or
                // bandwidth.
                out_.text(5, left, fmt::format("{}/{}", cmdCH[7 + static_cast<std::size_t>(c)], displayed));
                continue;
            }
            const auto name =
                size_ == s::kQuillavenSize ? pick(cmdCH_HS, c) : cmdCH[static_cast<std::size_t>(c)];
            out_.text(5, left, fmt::format("{}/{}", name, displayed));
            const auto v = volts(c);
            out_.text(6, left, voltText(v));
            // Offset in volts: position 44 at 2 V per division with 22 units gives 4 V. If the
            // volts index is outside the table, the offset is unknown as well.
            out_.text(7, left,
                      voltText(v ? std::optional(*v * r_.position(c) / scale_.positionUnits) : std::nullopt));
            out_.text(8, left, std::string(pick(cmdCoupl, r_.channel(c).coupling)));
            out_.text(9, left, std::string(pick(cmdBW, r_.bandwidthLimit(c), langue_)));
        }
    }

    void horizontal() {
        out_.heading(12, 0, std::string(label::modeHor.in(langue_)));
        out_.text(13, kLabelLeft, std::string(label::baseTime.in(langue_)));
        const auto tb = timeBase();
        out_.text(13, kValueLeft, secondText(tb));
        out_.text(14, kLabelLeft, std::string(label::delap.in(langue_)));
        // The delay is counted in samples: 2500 / 5000 of a 1 ms division is 0.5 ms. Without a
        // valid time base it can't be converted and shows as unknown.
        out_.text(14, kValueLeft,
                  secondText(tb ? std::optional(r_.triggerDelay() / scale_.samplesPerDivision * *tb)
                                : std::nullopt));
    }

    void row(int r, std::string_view text, std::string value) {
        out_.text(r, kTriggerLabelLeft, std::string(text));
        out_.text(r, kTriggerValueLeft, std::move(value));
    }

    void trigger() {
        int source = r_.triggerSource();
        // With channel configuration 3 and a nonzero mode word, source 3 stands for the external
        // input. The change must come before the lookups below, so that coupling, slope, name and
        // level all follow it.
        if (r_.modeWord() != 0 && r_.channelConfiguration() == 3 && source == 3) source = kSourceExt;
        const bool cut = size_ == s::kCutSize;
        out_.heading(12, kTriggerHeadingLeft, std::string(label::declenc.in(langue_)));
        out_.text(12, kTriggerValueLeft, std::string(pick(cmdSelectTrig, r_.triggerType(), langue_)));
        row(13, label::modes.in(langue_), std::string(pick(cmdTrigg, r_.triggerMode(), langue_)));

        // -1 lies outside the tables and stays in place when the source matches none of the
        // branches.
        long long coupling = -1, slope = -1;
        if (source == kSourceLine) {
            // The cut record ends at byte 1384, before the line trigger fields at 1464, which
            // would read as zero. Coupling 0 is used instead, and the slope is taken from the
            // second channel's field, which is still present.
            coupling = cut ? 0 : r_.lineCoupling();
            slope = cut ? r_.triggerSlope(1) : r_.lineSlope();
        } else if (source == kSourceExt || source == kSourceExt5) {
            coupling = r_.extCoupling();
            slope = r_.extSlope();
        } else if (source >= 0 && source <= 3) {
            coupling = r_.triggerCoupling(source);
            slope = r_.triggerSlope(source);
        }
        row(14, label::coupl.in(langue_), std::string(pick(cmdCouplTri, coupling)));

        std::string_view sourceName;
        // Only the displayed name changes here; coupling, slope and level of the cut record still
        // come from channel index 2.
        if (cut && source == 2)
            sourceName = "EXT";
        else if (size_ == s::kQuillavenSize)
            sourceName = pick(cmdCH_HS, source);
        else
            sourceName = pick(cmdCH, source);
        row(15, label::srdec.in(langue_), std::string(sourceName));
        row(16, label::ptdec.in(langue_), std::string(pick(cmdPente, slope, langue_)));

        // Only the four channel sources have a level in volts; line and external sources keep the
        // dashes.
        std::string level = "---";
        if (source >= 0 && source <= 3) {
            const auto v = volts(source);
            // Level -11 with 22 units per division at 2 V gives -1 V.
            level = voltText(v ? std::optional(r_.triggerLevel(source) / scale_.positionUnits * *v)
                               : std::nullopt);
        }
        row(17, label::nidec.in(langue_), level);
        triggerType();
    }

    void triggerType() {
        // Each type with parameters uses row 18, and type 4 also row 19; the other types add no
        // row.
        switch (r_.triggerType()) {
        case 1:
            row(18, "Pulse :", pulseText());
            break;
        case 2: {
            // The tick length depends on whether the persistence time field is nonzero: 1000 ticks
            // are 10 µs if it is, else 20 µs.
            const double tick = r_.persistenceTime() != 0 ? 10 * kNanosecond : 20 * kNanosecond;
            row(18, fmt::format("{} :", cmdSelectTrig.word(2, langue_)),
                FormatSecondeSetup(r_.delayTicks() * tick));
            break;
        }
        case 3:
            row(18, fmt::format("{} :", label::compt.in(langue_)), fmt::format("{}", r_.eventCount()));
            break;
        case 4:
            row(18, fmt::format("{} :", label::stand.in(langue_)),
                std::string(pick(tvStandards, r_.tvStandard())));
            row(19, fmt::format("{} :", label::ligne.in(langue_)), fmt::format("{}", r_.tvLine()));
            break;
        default:
            break;
        }
    }

    std::string pulseText() const {
        const auto cmp = r_.pulseComparison();
        // Timer code 3 counts in 8 ns ticks and adds a window: width 125 and window 125 give the
        // limits 1 µs and 2 µs.
        if (r_.timerCode() == 3) {
            const double tick = 8 * kNanosecond;
            const std::string t1 = FormatSecondeSetup(r_.pulseWidth() * tick);
            // The width is widened to double before the window is added, so the sum of two large
            // 32-bit values can't wrap.
            const std::string t2 =
                FormatSecondeSetup((static_cast<double>(r_.pulseWidth()) + r_.pulseWindow()) * tick);
            // The codes differ from the comparisons table used further down: 1 means ">" here but
            // "=" there, so the two can't be merged.
            switch (cmp) {
            case 0:
                return fmt::format(" < {}", t1);
            case 1:
                return fmt::format(" > {}", t1);
            case 2:
                return fmt::format(">{} [--] <{}", t1, t2);
            case 3:
                return fmt::format("<{} [--] >{}", t1, t2);
            default:
                return std::string(kUnknownValue);
            }
        }
        // The comparison is unsigned, so this single check covers each value outside the
        // four-entry table.
        if (cmp >= comparisons.size()) return std::string(kUnknownValue);
        return fmt::format(" {} {}", comparisons[cmp],
                           FormatSecondeSetup(r_.pulseWidth() * 10 * kNanosecond));
    }

    const s::SettingsRecord& r_;
    std::size_t size_;
    int langue_;
    std::span<const double> cmdVolt_, cmdTimeBase_;
    Scale scale_;
    CellWriter out_;
};

} // namespace

SetupCells drl9676SetupCells(std::span<const std::uint8_t> file, std::size_t size, int langue,
                             std::span<const double> cmdVolt, std::span<const double> cmdTimeBase) {
    const auto variant = variantOf(size);
    std::optional<s::SettingsRecord> record;
    // The slice holds the head, the 6 bytes of marker and digits, and one full record; anything
    // after that is not needed for the block form.
    if (variant == s::Variant::Block)
        record =
            s::SettingsRecord::fromFile(file.first(std::min(file.size(), kHeadBytes + 6 + s::kFullSize)));
    // Runs for the known sizes, and also when no marker was found: fromFile then returns nothing
    // or a variant guessed from the slice length. In that case the bytes are taken as a
    // full-layout record from their start.
    if (!record || record->variant() != s::Variant::Block)
        record = s::SettingsRecord::fromVariant(file, variant);
    // The record is present here because variantOf never yields Unknown. It is a local that
    // outlives the temporary view referring to it.
    return CurrentView(*record, size, langue, cmdVolt, cmdTimeBase).build(file);
}

} // namespace vk::instrument::setup_view
