// The KT7833 family's setup view: the register bytes of a setup file as a table of the two
// channels, the time base and the trigger.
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

constexpr std::array<double, 12> kKt7833Volts{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5};
constexpr std::array<double, 28> kKt7833Seconds{5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7,  1e-6,  2e-6,  5e-6,
                                                1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 0.001, 0.002, 0.005, 0.01,
                                                0.02, 0.05, 0.1,  0.2,  0.5,  1,    2,     5};
constexpr std::array<std::string_view, 3> kKt7833Couplings{"AC", "DC", "GND"};
constexpr std::array<std::string_view, 3> kKt7833Probes{"x1", "x10", "x100"};
constexpr std::array<std::string_view, 5> kTriggerModes{"Auto", "Normal", "Single", "TVV", "TVH"};
constexpr std::array<std::string_view, 3> kTriggerSources{"CH1", "CH2", "EXT"};
constexpr std::array<std::string_view, 4> kKt7833TriggerCouplings{"AC", "DC", "LFR", "HFR"};

constexpr std::size_t kKt7833SearchSpan = 40;
constexpr std::size_t kRegisterBytes = 22;
constexpr int kKt7833LabelLeft = 10, kCh1Left = 120, kCh2Left = 190;
constexpr int kKt7833TriggerHeadingLeft = 210, kKt7833TriggerLabelLeft = 220, kKt7833TriggerValueLeft = 340;
constexpr int kCentre = 187; // the vertical position of the screen's centre line
constexpr double kUnitsPerDivision = 25;

// The register bytes: from the byte after the first ':' in the first 40 bytes (from the first
// byte when there is none); bytes beyond the end of the file read as zeros.
std::array<std::uint8_t, kRegisterBytes> registers(std::span<const std::uint8_t> file) {
    file = file.first(std::min(file.size(), kOlderReadLimit));
    const auto head = file.first(std::min(file.size(), kKt7833SearchSpan));
    const auto colon = std::find(head.begin(), head.end(), ':');
    const std::size_t start = colon == head.end() ? 0 : static_cast<std::size_t>(colon - head.begin()) + 1;
    std::array<std::uint8_t, kRegisterBytes> b{};
    for (std::size_t k = 0; k < b.size() && start + k < file.size(); ++k)
        b[k] = file[start + k];
    return b;
}

int pair(const std::array<std::uint8_t, kRegisterBytes>& b, std::size_t at) {
    return b[at] << 8 | b[at + 1];
}

template <std::size_t N> std::optional<double> entry(const std::array<double, N>& table, int index) {
    if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

std::string kt7833VoltText(std::optional<double> v) {
    return v ? FormatVoltSetup(*v) : std::string(kUnknownValue);
}

} // namespace

SetupCells kt7833SetupCells(std::span<const std::uint8_t> file, int langue) {
    const auto b = registers(file);
    CellWriter out;
    auto label = [&](int row, int left, std::string_view text) { out.text(row, left, std::string(text)); };

    out.heading(2, 0, std::string(label::modeVer.in(langue)));
    label(3, kKt7833LabelLeft, label::traceEtat.in(langue));
    label(4, kKt7833LabelLeft, label::ampli.in(langue));
    label(5, kKt7833LabelLeft, label::decad.in(langue));
    label(6, kKt7833LabelLeft, label::coupl.in(langue));
    label(7, kKt7833LabelLeft, label::sonde.in(langue));
    label(8, kKt7833LabelLeft, label::inver.in(langue));
    for (int ch = 0; ch < 2; ++ch) {
        const std::size_t at = 5 * static_cast<std::size_t>(ch);
        const int left = ch == 0 ? kCh1Left : kCh2Left;
        const auto volts = entry(kKt7833Volts, b[at + 1]);
        out.text(3, left, fmt::format("CH{}/{}", ch + 1, cmdActif.word(b[at] == 0 ? 1 : 0, langue)));
        out.text(4, left, kt7833VoltText(volts));
        out.text(5, left,
                 kt7833VoltText(volts
                                    ? std::optional(*volts * (kCentre - pair(b, at + 2)) / kUnitsPerDivision)
                                    : std::nullopt));
        out.text(6, left, std::string(pick(kKt7833Couplings, b[at + 4])));
        out.text(7, left, std::string(pick(kKt7833Probes, b[20 + static_cast<std::size_t>(ch)])));
        out.text(8, left, std::string(cmdOn_Off.word(b[19] == 4 + ch ? 1 : 0, langue)));
    }

    out.heading(12, 0, std::string(label::modeHor.in(langue)));
    label(13, kKt7833LabelLeft, label::baseA.in(langue));
    const auto seconds = entry(kKt7833Seconds, b[10]);
    out.text(13, kCh1Left, seconds ? FormatSecondeSetup(*seconds) : std::string(kUnknownValue));

    out.heading(12, kKt7833TriggerHeadingLeft, std::string(label::declenc.in(langue)));
    auto row = [&](int r, std::string_view text, std::string value) {
        label(r, kKt7833TriggerLabelLeft, text);
        out.text(r, kKt7833TriggerValueLeft, std::move(value));
    };
    row(13, "Pretrig :", fmt::format("{:.1f} %", (pair(b, 11) - 5) / 2.5));
    row(14, label::modes.in(langue), std::string(pick(kTriggerModes, b[13])));
    row(15, label::srdec.in(langue), std::string(pick(kTriggerSources, b[14])));
    row(16, "Coupling :", std::string(pick(kKt7833TriggerCouplings, b[15])));
    row(17, label::ptdec.in(langue), std::string(cmdPente.word(b[16] != 0 ? 0 : 1, langue)));
    const int level = pair(b, 17);
    std::string levelText;
    if (b[14] <= 1) {
        const auto volts = entry(kKt7833Volts, b[b[14] == 0 ? 1 : 6]);
        levelText = kt7833VoltText(volts ? std::optional(*volts * (kCentre - level) / kUnitsPerDivision)
                                         : std::nullopt);
    } else {
        levelText = fmt::format("{:.3f} %", static_cast<double>((500 - level) / 5));
    }
    row(18, label::nidec.in(langue), levelText);

    out.at(kFooterTop, kKt7833LabelLeft, "KORVAL, KT7833");
    return out.take();
}

} // namespace vk::instrument::setup_view
