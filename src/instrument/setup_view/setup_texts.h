#pragma once
// Labels and value words of the setup views, in the five languages of the user interface
// (0 French, 1 English, 2 German, 3 Spanish, 4 Italian; any other index reads as English).
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vk::instrument::setup_view {

inline constexpr int kLanguages = 5;

constexpr int language(int langue) {
    return langue >= 0 && langue < kLanguages ? langue : 1;
}

// One text in the five languages.
struct Label {
    std::array<std::string_view, kLanguages> entries;
    constexpr std::string_view in(int langue) const {
        return entries[static_cast<std::size_t>(language(langue))];
    }
};

// N words per language, language-major: word r of language l is entry N * l + r.
template <std::size_t N> struct Words {
    std::array<std::string_view, kLanguages * N> entries;
    static constexpr int count = static_cast<int>(N);
    constexpr std::string_view word(int r, int langue) const {
        return entries[N * static_cast<std::size_t>(language(langue)) + static_cast<std::size_t>(r)];
    }
};

// The text shown for a value that no table entry names.
inline constexpr std::string_view kUnknownValue = "?";

// Entry `index` of a fixed list, or kUnknownValue.
std::string_view pick(std::span<const std::string_view> list, long long index);
// Word `index` of a language table, or kUnknownValue.
template <std::size_t N> std::string_view pick(const Words<N>& words, long long index, int langue) {
    return index >= 0 && index < static_cast<long long>(N) ? words.word(static_cast<int>(index), langue)
                                                           : kUnknownValue;
}

namespace label {
extern const Label modeScope, modeVer, trace_Etat, traceEtat, ampli, decad, coupl, limit, modeHor, baseTime,
    baseA, base_A, baseB, delap, declenc, modes, srdec, ptdec, nidec, compt, stand, ligne, trame, polar,
    sonde, inver, acqui, taill, envel, posfen, bdtva, srceX, srceY, foncSpe, foncMat, fenet, nifen, srqua,
    ptqua, niqua, delav, srcom, ptcom, nicom;
} // namespace label

extern const Words<2> cmdActif;      // off, on
extern const Words<2> cmdOn_Off;     // off, on
extern const Words<2> cmdPente;      // rising, falling
extern const Words<2> cmdTrame;      // odd, even field
extern const Words<2> numer;         // analog, digital
extern const Words<4> cmdBW;         // off, 15 MHz, 1.5 MHz, 5 kHz
extern const Words<4> cmdTrigg;      // auto, triggered, single, peak-to-peak
extern const Words<6> cmdSelectTrig; // edge, pulse, delay, count, TV, mains line
extern const Words<4> cmdSigne;      // off, +, -, *
extern const Words<4> cmdMode;       // edge, delay, count, TV
extern const Words<10> cmdVoie;      // live channels 1 to 4 and the mains, then memories 1 to 4 and the mains

} // namespace vk::instrument::setup_view
