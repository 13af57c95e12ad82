#pragma once
// Text to numbers and strings, always in the C locale: the scanning half of the format language
// (see text.h for the table that maps each scan format to its method).
//
// A TextScanner walks over a source text. Every read either delivers its value and moves on, or
// fails with nullopt/false and leaves the position where it was, so a caller can count the items it
// got like the platform's scan functions do. Nothing is ever read outside the source.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::text {

class TextScanner {
public:
    // "%s>": the whole source. "%s[i*]>": from byte `offset`. "%s[wN]>", "%s[w*]>", "%s[i*w*]>":
    // at most `width` bytes from `offset`. Offsets and widths past the end are clamped.
    explicit TextScanner(std::string_view source, std::size_t offset = 0,
                         std::size_t width = std::string_view::npos);

    std::size_t position() const { return pos_; } // within the (clamped) source
    bool atEnd() const { return pos_ >= src_.size(); }
    std::string_view rest() const { return src_.substr(pos_); }

    // "%i", "%d", "%d[b4]", "%i[b4]": blanks (space, tab, CR, LF) skipped, optional sign, decimal
    // digits. Fails on no digits or a value that does not fit.
    std::optional<long long> readInt();

    // "%d[b1]", "%i[b1]": an integer stored into one byte (its low eight bits).
    std::optional<std::uint8_t> readIntByte();

    // "%x": blanks skipped, hexadecimal digits (either case).
    std::optional<std::uint64_t> readHex();

    // "%f", "%f[e]": blanks skipped, optional sign, digits with at most one '.', optional exponent
    // (e or E, optional sign, digits). A ',' is not a decimal separator.
    std::optional<double> readDouble();

    // "%c": the next byte as it is (no blank skipping).
    std::optional<char> readChar();

    // "%s" as a target: blanks skipped, then the bytes up to the next blank or the end.
    std::optional<std::string> readWord();

    // "%s[tN]" as a target: blanks skipped, then the bytes up to (not including) `terminator`, or to
    // the end of the source. The terminator stays in the source.
    std::optional<std::string> readUntil(char terminator);

    // "%s[dt#]": discards bytes up to the first decimal digit (which stays). False, without moving,
    // when no digit follows.
    bool skipToDigit();

    // "%s[dwN]", "%s[w*d]": discards exactly `count` bytes. False, without moving, when fewer remain.
    bool skip(std::size_t count);

    // A literal of the format: must match byte for byte. False, without moving, otherwise.
    bool literal(std::string_view text);

    // "%*i[i*b1uz]>%*f": `count` bytes taken as unsigned 8-bit samples. nullopt when fewer remain.
    std::optional<std::vector<double>> readUnsignedBytes(std::size_t count);

private:
    std::size_t blanksEnd() const;

    std::string_view src_;
    std::size_t pos_ = 0;
};

} // namespace vk::text
