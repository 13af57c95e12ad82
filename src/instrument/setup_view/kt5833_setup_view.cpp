// The KT5833 family's setup view: the learn string of a setup file, laid into one common order
// for the four groups of family letters, shown as a table of the channels, the acquisition, the
// time base and the trigger.
#include "instrument/identification.h"
#include "instrument/setup_view/setup_format.h"
#include "instrument/setup_view/setup_texts.h"
#include "instrument/setup_view/setup_views.h"
#include "platform/text/encoding.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace vk::instrument::setup_view {

namespace {

// Volts per division: 2e3 down to 1e-3, and seconds per division: 1e-9 up to 2e3, in 1-2-5 steps.
constexpr std::array<double, 20> kVolts{2000, 1000, 500, 200, 100,  50,   20,   10,    5,     2,
                                        1,    0.5,  0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001};
// The index into these tables is the common one, which common() derives from the raw byte. The
// order must stay as it is: volts fall while seconds rise, so index 6 means 20 V per division in
// one and 100 ns in the other.
constexpr std::array<double, 38> kSeconds{1e-9, 2e-9, 5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7, 1e-6,
                                          2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 1e-3, 2e-3,
                                          5e-3, 1e-2, 2e-2, 5e-2, 0.1,  0.2,  0.5,  1,    2,    5,
                                          10,   20,   50,   100,  200,  500,  1000, 2000};

constexpr std::array<std::string_view, 3> kCouplings{"AC", "DC", "GND"};
constexpr std::array<std::string_view, 3> kProbes{"x1", "x10", "x100"};
constexpr std::array<std::string_view, 2> kChannelModes{"Nor", "Diff"};
constexpr std::array<std::string_view, 5> kSources{"CH1", "CH2", "ALT", "LINE", "EXT"};
// Entries 4 and 5 are the television couplings, which is why the trigger part tests for a value
// above 3.
constexpr std::array<std::string_view, 6> kTriggerCouplings{"DC", "AC", "LFR", "HFR", "TVH", "TVV"};
constexpr std::array<std::string_view, 3> kAcquisitionModes{"Single", "Refresh", "Roll"};
constexpr std::array<std::string_view, 4> kTimeBaseBModes{"off", "alt", "delay", "search"};
constexpr std::array<std::string_view, 2> kDelayedTrigger{"Run after Delay", "Trig after Delay"};
// Entry 0, the 1000-point size, also switches the pretrigger to the finer steps of
// kShortPretrigger.
constexpr std::array<int, 5> kAcquisitionSizes{1000, 8000, 16000, 4096, 8192};
constexpr std::array<std::string_view, 5> kShortPretrigger{"0", "250", "500", "750", "1k"};
constexpr std::array<std::string_view, 2> kTvStandards{"625", "525"};
constexpr std::array<std::string_view, 2> kTvPolarities{" +", " -"};

constexpr std::size_t kSearchSpan = 40;
constexpr std::size_t kBlockHeader = 10; // '#', the digit count and eight length digits
// The highest byte read is b[63], the CH2 mode of letters G to K, so this size must grow with any
// field placed further on.
constexpr std::size_t kLearnBytes = 64;

// Letters in one group share the byte positions of the learn string; finer differences between
// letters are settled by the letter itself.
enum class Group { AtoD, EF, GtoK };

// The settings in the common order; -1 marks a setting the letter's group does not have.
struct Settings {
    // Defaults of 0 belong to settings that every group fills in common(). Those starting at -1
    // may stay unset, so the display code shows them just for letters whose group reads them.
    int acquisition = 0, ch1Volts = 0, ch1Coupling = 0, ch1Probe = -1, ch2Volts = 0, ch2Coupling = 0,
        ch2Byte6 = 0, ch2Probe = -1, ch1Mode = -1, ch2Mode = -1, triggerCoupling = 0, peakToPeak = 0,
        slope = 0, source = 0, delayedTrigger = -1, timeBaseAnalog = 0, timeBaseDigital = 0, timeBaseB = -1,
        autoTrigger = 0, timeBaseBMode = 0, memoryPosition = 0, ets = -1, acquisitionMode = 0, envelope = 0,
        glitch = 0, pretrigger = 0, acquisitionSize = -1, tvPolarity = -1, tvField = -1, tvStandard = -1,
        tvLine = -1;
};

// Adds with wrap-around in one byte, so a raw byte may stand for a small negative number: 0xFD + 3
// gives 0. The added 256 keeps the sum positive before the remainder, so 0 - 1 gives 255 and not
// -1.
int plus(std::uint8_t byte, int add) {
    return (byte + add + 256) % 256;
}

// Moves the raw bytes of one group into the common order and shifts the indices so that one volt
// table and one time table serve all letters. No range is checked here; values beyond a table are
// dealt with when they are turned into text.
Settings common(Group g, bool lettersAB, const std::array<std::uint8_t, kLearnBytes>& b) {
    // Two bytes, high byte first: 1 and 44 read as 300.
    auto pair = [&b](std::size_t at) { return b[at] << 8 | b[at + 1]; };
    Settings s;
    s.acquisition = b[0];
    switch (g) {
    case Group::AtoD: {
        // The raw volt index starts at a different range for each letter pair: raw 0 becomes index
        // 6, 20 V, for A and B, but index 3, 200 V, for C and D.
        const int add = lettersAB ? 6 : 3;
        s.ch1Volts = plus(b[2], add);
        s.ch1Coupling = b[3];
        s.ch2Volts = plus(b[4], add);
        s.ch2Coupling = b[5];
        s.ch2Byte6 = b[6];
        s.triggerCoupling = b[7];
        s.peakToPeak = b[8];
        s.slope = b[9];
        s.source = b[10];
        // One byte serves both analog and digital acquisition here, so both fields get it. Raw 0
        // becomes index 6, 100 ns.
        s.timeBaseDigital = s.timeBaseAnalog = plus(b[11], 6);
        s.autoTrigger = b[12];
        s.timeBaseBMode = b[13];
        s.memoryPosition = pair(30);
        s.acquisitionMode = b[43];
        s.envelope = b[44];
        s.glitch = b[45];
        // The raw value counts from 1, so 1 means no pretrigger. A raw 0 wraps to 255, which
        // pretriggerText() shows as unknown.
        s.pretrigger = plus(b[46], -1);
        break;
    }
    case Group::EF:
        // Raw 0 is index 8, 5 V per division, in this group.
        s.ch1Volts = plus(b[3], 8);
        s.ch1Coupling = b[4];
        s.ch2Volts = plus(b[5], 8);
        s.ch2Coupling = b[6];
        s.ch2Byte6 = b[7];
        s.triggerCoupling = b[8];
        s.peakToPeak = b[9];
        s.slope = b[10];
        s.source = b[11];
        s.delayedTrigger = b[17];
        // The shift is 5 here, not 6, so raw 0 means 50 ns. Time base B below uses the same scale.
        s.timeBaseDigital = s.timeBaseAnalog = plus(b[12], 5);
        s.timeBaseB = plus(b[13], 5);
        s.autoTrigger = b[14];
        s.timeBaseBMode = b[15];
        s.memoryPosition = pair(34);
        s.acquisitionMode = b[47];
        s.envelope = b[48];
        s.glitch = b[49];
        s.pretrigger = plus(b[50], -1);
        break;
    case Group::GtoK:
        // This group already stores indices into the full tables, so volts, time bases and
        // pretrigger are taken without a shift.
        s.ch1Volts = b[4];
        s.ch1Coupling = b[5];
        s.ch1Probe = b[6];
        s.ch2Volts = b[8];
        s.ch2Coupling = b[9];
        s.ch2Byte6 = b[10];
        s.ch2Probe = b[11];
        // The two channel modes stand at the very end of the block, away from the other channel
        // bytes.
        s.ch1Mode = b[62];
        s.ch2Mode = b[63];
        s.triggerCoupling = b[13];
        s.peakToPeak = b[14];
        s.slope = b[15];
        s.source = b[16];
        s.delayedTrigger = b[17];
        // Analog and digital acquisition have their own time base bytes in this group; the time
        // base part picks one by the acquisition in use.
        s.timeBaseAnalog = b[18];
        s.timeBaseDigital = b[19];
        s.timeBaseB = b[20];
        s.autoTrigger = b[21];
        s.timeBaseBMode = b[22];
        s.memoryPosition = pair(38);
        s.ets = b[40];
        s.acquisitionMode = b[46];
        s.envelope = b[47];
        s.glitch = b[48];
        s.pretrigger = b[49];
        s.acquisitionSize = b[50];
        s.tvPolarity = b[53];
        s.tvField = b[54];
        s.tvStandard = b[55];
        s.tvLine = pair(56);
        break;
    }
    return s;
}

std::string str(std::string_view v) {
    return std::string(v);
}

// The shifted byte can be as high as 255 while the table has 20 entries, so the range test must
// come before the lookup.
std::string voltText(int index) {
    return index >= 0 && index < static_cast<int>(kVolts.size())
               ? FormatVoltSetup(kVolts[static_cast<std::size_t>(index)])
               : str(kUnknownValue);
}

std::string secondText(int index) {
    return index >= 0 && index < static_cast<int>(kSeconds.size())
               ? FormatSecondeSetup(kSeconds[static_cast<std::size_t>(index)])
               : str(kUnknownValue);
}

// With the 1000-point size of letters G to K the value counts quarters of the memory, so 2 gives
// "500". Otherwise it counts thousands from 0 to 16, so 2 gives "2k". The other groups leave
// acquisitionSize at -1 and take the second way.
std::string pretriggerText(const Settings& s, Group g) {
    if (g == Group::GtoK && s.acquisitionSize == 0) return str(pick(kShortPretrigger, s.pretrigger));
    if (s.pretrigger < 0 || s.pretrigger > 16) return str(kUnknownValue);
    return s.pretrigger == 0 ? "0" : fmt::format("{}k", s.pretrigger);
}

} // namespace

// Returns no table when the '#' is not found near the start or the identified letter is not A to
// K. Once past these tests a table is always built, even from a file that ends early.
std::optional<SetupCells> kt5833SetupCells(std::span<const std::uint8_t> file, int langue) {
    // The minimum is needed because first() may not be asked for more bytes than the span holds.
    file = file.first(std::min(file.size(), kOlderReadLimit));
    const std::string_view all(reinterpret_cast<const char*>(file.data()), file.size());
    // The '#' that opens the learn string must be among the first 40 bytes. An empty file finds
    // none and ends here too.
    const auto hash = all.substr(0, kSearchSpan).find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    // The identification reply stands before the learn string; it is identified without touching
    // the instrument state or the tables of a connected instrument.
    const std::string_view reply = all.substr(0, hash);
    const int letter = identify(reply).family;
    // The choice of group below relies on this test: its last branch takes every letter above F as
    // G to K.
    if (letter < 'A' || letter > 'K') return std::nullopt;
    const Group g = letter <= 'D' ? Group::AtoD : letter <= 'F' ? Group::EF : Group::GtoK;

    // The zero fill matters for a short file: missing bytes read as 0 and are shown as setting 0.
    std::array<std::uint8_t, kLearnBytes> b{};
    // The header is skipped without reading its length. With '#' at byte 20, b[0] is byte 30 of
    // the file.
    for (std::size_t k = 0; k < b.size() && hash + kBlockHeader + k < file.size(); ++k)
        b[k] = file[hash + kBlockHeader + k];
    const Settings s = common(g, letter <= 'B', b);
    // Any acquisition value other than 1 is treated as analog, which hides the acquisition block
    // and selects the analog time base.
    const bool digital = s.acquisition == 1;
    // These letters show time base B and its delayed trigger, and they number the time base modes
    // differently from the rest.
    const bool lettersEFH = letter == 'E' || letter == 'F' || letter == 'H';
    const bool lettersGH = letter == 'G' || letter == 'H';
    const bool lettersGHK = lettersGH || letter == 'K';

    CellWriter out;
    auto labelAt = [&](int row, int left, std::string_view t) { out.text(row, left, str(t)); };
    auto onOff = [&](int v) { return str(pick(cmdOn_Off, v, langue)); };

    // Channels.
    constexpr int kLabel = 10, kCh1 = 120, kCh2 = 190;
    out.heading(2, 0, str(label::modeVer.in(langue)));
    labelAt(3, kLabel, label::modes.in(langue));
    out.text(3, kCh1, str(pick(numer, s.acquisition, langue)));
    labelAt(4, kLabel, label::traceEtat.in(langue));
    out.text(4, kCh1, "CH1");
    out.text(4, kCh2, "CH2");
    labelAt(5, kLabel, label::ampli.in(langue));
    out.text(5, kCh1, voltText(s.ch1Volts));
    out.text(5, kCh2, voltText(s.ch2Volts));
    labelAt(6, kLabel, label::coupl.in(langue));
    out.text(6, kCh1, str(pick(kCouplings, s.ch1Coupling)));
    out.text(6, kCh2, str(pick(kCouplings, s.ch2Coupling)));
    // The probe row exists for G to K alone, so the last channel row lands on 7 or 8, still above
    // the headings on row 11.
    int row = 7;
    if (g == Group::GtoK) {
        labelAt(row, kLabel, label::sonde.in(langue));
        out.text(row, kCh1, str(pick(kProbes, s.ch1Probe)));
        out.text(row, kCh2, str(pick(kProbes, s.ch2Probe)));
        ++row;
    }
    if (letter == 'C' || letter == 'D') {
        labelAt(row, kLabel, label::modes.in(langue));
        out.text(row, kCh1, str(pick(kChannelModes, s.ch2Byte6)));
        out.text(row, kCh2, str(pick(kChannelModes, s.ch2Byte6)));
    } else if (letter == 'I' || letter == 'J') {
        labelAt(row, kLabel, label::modes.in(langue));
        out.text(row, kCh1, str(pick(kChannelModes, s.ch1Mode)));
        out.text(row, kCh2, str(pick(kChannelModes, s.ch2Mode)));
    } else {
        labelAt(row, kLabel, label::inver.in(langue));
        out.text(row, kCh2, onOff(s.ch2Byte6));
    }

    // Acquisition, in digital acquisition only.
    if (digital) {
        constexpr int kAcqLabel = 270, kAcqValue = 370;
        out.heading(2, 260, str(label::acqui.in(langue)));
        int r = 3;
        // Each call fills the next row, so the order of the calls is the order on screen and a
        // skipped setting leaves no gap. The label must be written first, since the value line
        // advances r. At most seven rows are used, 3 to 9.
        auto acq = [&](std::string_view l, std::string v) {
            labelAt(r, kAcqLabel, l);
            out.text(r++, kAcqValue, std::move(v));
        };
        if (g == Group::GtoK) {
            const bool known =
                s.acquisitionSize >= 0 && s.acquisitionSize < static_cast<int>(kAcquisitionSizes.size());
            acq(label::taill.in(langue),
                known ? fmt::format("{}", kAcquisitionSizes[static_cast<std::size_t>(s.acquisitionSize)])
                      : str(kUnknownValue));
        }
        acq(label::modes.in(langue), str(pick(kAcquisitionModes, s.acquisitionMode)));
        acq(label::envel.in(langue), onOff(s.envelope));
        acq("Pretrig :", pretriggerText(s, g));
        acq(label::posfen.in(langue), fmt::format("{}", s.memoryPosition));
        if (letter == 'B' || letter == 'F' || g == Group::GtoK) acq("Glitch :", onOff(s.glitch));
        if (g == Group::GtoK) acq("Cumul ETS :", onOff(s.ets));
    }

    // Time base.
    {
        constexpr int kValue = 120;
        out.heading(11, 0, str(label::modeHor.in(langue)));
        int r = 12;
        auto line = [&](std::string_view l, std::string v) {
            labelAt(r, kLabel, l);
            out.text(r++, kValue, std::move(v));
        };
        const bool modeB = s.timeBaseBMode != 0;
        // E and F drop the base A row while a B mode is on; H, although it also has a base B,
        // keeps both.
        if (!(g == Group::EF && modeB))
            line(label::baseA.in(langue), secondText(digital ? s.timeBaseDigital : s.timeBaseAnalog));
        if (modeB) {
            // Outside E, F and H, raw mode 1 means "search", so it is moved to entry 3. For those
            // three letters 1 stays "alt".
            const int shown = (!lettersEFH && s.timeBaseBMode == 1) ? 3 : s.timeBaseBMode;
            line(label::modes.in(langue), str(pick(kTimeBaseBModes, shown)));
            if (lettersEFH) {
                line(label::baseB.in(langue), secondText(s.timeBaseB));
                line("B Trig :", str(pick(kDelayedTrigger, s.delayedTrigger)));
            }
        }
    }

    // Trigger.
    {
        constexpr int kTrigLabel = 220, kTrigValue = 340;
        out.heading(11, 210, str(label::declenc.in(langue)));
        int r = 12;
        auto line = [&](std::string_view l, std::string v) {
            labelAt(r, kTrigLabel, l);
            out.text(r++, kTrigValue, std::move(v));
        };
        const bool tv = s.triggerCoupling > 3;
        line("Auto :", onOff(s.autoTrigger));
        // A to F always show this row, G to J show it unless a television coupling is set, and K
        // never does.
        const bool peakShown = g != Group::GtoK || (letter != 'K' && !tv);
        if (peakShown) line("Peak to peak :", onOff(s.peakToPeak));
        // With a television coupling, G and H show the television rows further down in place of
        // slope and source.
        if (!(lettersGH && tv)) {
            line(label::ptdec.in(langue), str(pick(cmdPente, s.slope, langue)));
            line(label::srdec.in(langue), str(pick(kSources, s.source)));
        }
        // Source 3 is the mains line, for which no coupling is shown.
        if (s.source != 3) {
            // On G and K coupling 4 reads plain "TV", as the line and field are given in rows of
            // their own; H keeps "TVH".
            const bool tvWord = (letter == 'G' || letter == 'K') && s.triggerCoupling == 4;
            line("Coupling :", tvWord ? "TV" : str(pick(kTriggerCouplings, s.triggerCoupling)));
        }
        // These letters are all in group G to K, so the television fields have been read and are
        // not the -1 defaults.
        if (lettersGHK && tv) {
            line(label::stand.in(langue), str(pick(kTvStandards, s.tvStandard)));
            line(label::ligne.in(langue), fmt::format("{}", s.tvLine));
            line(label::trame.in(langue), str(pick(cmdTrame, s.tvField, langue)));
            line(label::polar.in(langue), str(pick(kTvPolarities, s.tvPolarity)));
        }
    }

    // The footer shows the reply up to its first zero byte, or whole when there is none. It is
    // converted because the file holds single-byte Windows-1252 text.
    std::string_view shown = reply.substr(0, reply.find('\0'));
    out.at(kFooterTop, kLabel, vk::text::cp1252ToUtf8(shown));
    return out.take();
}

} // namespace vk::instrument::setup_view
