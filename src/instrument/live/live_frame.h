#pragma once
// The live frames: what the live view receives in one acquisition cycle, decoded into screen
// codes. Pure functions over received bytes; nothing here touches a session or a widget.
//
// Screen coding: X is the sample index (0 to points − 1); Y is a 20-bit code, 0x80000 the
// centre, 0x8000 one division, 0x60000 the bottom and 0xA0000 the top of the 8 divisions.
// A 32-bit sample word carries its code in its low 20 bits; a code of 0 marks a missing point.
// Maps are one palette index per cell, row after row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vk::instrument::live {

inline constexpr int kChannels = 4;
inline constexpr std::size_t kMaxPoints = 2501;         // one channel's row of samples
inline constexpr std::size_t kFrameBufferBytes = 45000; // the loop's receive buffer
inline constexpr int kMapColumns = 250;                 // persistence map
inline constexpr int kMapRows = 176;
inline constexpr std::size_t kMapBytes = 44000;
inline constexpr int kAccumulationColumns = 251; // accumulation map (UDP)
inline constexpr int kAccumulationRows = 177;
inline constexpr std::size_t kAccumulationBytes = 44427;
inline constexpr std::size_t kAccumulationDatagram = 44435; // 8-byte header + the map
inline constexpr std::int32_t kCodeTop = 0xA0000;
inline constexpr std::int32_t kCodeCentre = 0x80000;
inline constexpr std::int32_t kCodeBottom = 0x60000;
inline constexpr std::int32_t kCodeSpan = 0x40000; // 8 divisions

// What one cycle brought. Channels not carried are absent (the view keeps their plots as the
// drawing rules say); optional fields are those the link did not report.
struct LiveFrame {
    std::array<bool, kChannels> carried{};                  // samples present for the channel
    std::array<std::vector<std::int32_t>, kChannels> codes; // screen codes, missing points filled
    std::optional<int> mask;                                // channel mask the frame announced
    std::array<std::optional<int>, kChannels> colourIndex;  // 0..7
    std::array<std::optional<int>, kChannels> position;     // vertical positions (position units)
    bool map = false;                                       // a persistence map instead of traces
    std::vector<std::uint8_t> mapCells;                     // kMapBytes when map
    std::vector<std::uint8_t> accumulationCells;            // kAccumulationBytes, or empty
};

// ---- sample words and screen codes

// The screen code of one sample word: its low 20 bits; littleEndian for the Pavona IV and
// Quillaven lines, big-endian otherwise.
std::int32_t wordCode(std::span<const std::uint8_t, 4> word, bool littleEndian);
// Codes of the whole words in bytes (at most maxPoints); a trailing partial word is ignored.
std::vector<std::int32_t> wordCodes(std::span<const std::uint8_t> bytes, bool littleEndian,
                                    std::size_t maxPoints = kMaxPoints);
// Model 805's 8-bit samples: every fifth byte b is drawn at 0xA0000 − b × 1024.
std::vector<std::int32_t> byteCodes805(std::span<const std::uint8_t> bytes);
// Missing points (code 0): a leading one takes the first non-zero code, a later one the code
// before it.
void fillMissing(std::span<std::int32_t> codes);

// ---- UDP (port 50010)

// The reply to "/indicScope" ("/indicsScope" for the Pavona IV line): comma-separated integers.
// Gives the four vertical positions; nullopt when a needed field is missing or not a number.
std::optional<std::array<int, kChannels>> parsePositionReply(std::span<const std::uint8_t> reply,
                                                             bool pavona);

// The traces datagram: frame header, then per channel of the mask its header and `points`
// sample words. nullopt for a malformed or short datagram.
std::optional<LiveFrame> parseUdpTraces(std::span<const std::uint8_t> datagram, bool pavona,
                                        bool littleEndian, std::size_t points);

// The accumulation datagram: exactly kAccumulationDatagram bytes; the cells after the 8-byte header.
std::optional<std::vector<std::uint8_t>> parseAccumulation(std::span<const std::uint8_t> datagram);

// ---- HTTP ("GET /courbe")

// Header layouts, chosen by model band and generation.
enum class HttpLayout { A, B, C, D, E };
HttpLayout httpLayoutFor(std::int32_t modelNumber, bool middleGeneration);

// What the header announces about the frame's length.
struct HttpLengths {
    std::size_t headerBytes = 0; // through the comma that ends the header's last field
    bool map = false;            // P
    int channels = 0;            // N
    int samples = 0;             // S
    std::size_t expected = 0;    // header + payload
};
// Scans the header's fields within the bytes received so far; nullopt when the header is not
// complete or a length field is not a number, or the counts are out of range.
std::optional<HttpLengths> scanHttpLengths(std::span<const std::uint8_t> received, HttpLayout layout,
                                           bool model805);

// Decodes a whole frame (received holds at least the expected length). Refuses a frame whose
// counts do not agree with its mask, whose colours are out of 0..7, or whose model-805 mask names
// channels 3 or 4.
std::optional<LiveFrame> parseHttpFrame(std::span<const std::uint8_t> received, HttpLayout layout,
                                        bool model805, bool littleEndian);

// ---- VISA definite-length replies

// The combined frame's body ("ZC:CAL:HTTP?" / "ZC:HTTP?"): how a body of length L splits.
struct CombinedPlan {
    std::size_t headerBytes = 0;                // read and discarded
    bool map = false;                           // a 44000-byte map follows
    std::array<std::size_t, kChannels> bytes{}; // bytes of each channel carried, in channel order
    std::size_t used() const;
};
// channelsOn: the channels the view has switched on. For model 805 only channels 1 and 2 count.
CombinedPlan planCombined(std::size_t bodyLength, bool model805,
                          const std::array<bool, kChannels>& channelsOn);
// Decodes a whole body by its plan.
LiveFrame decodeCombined(std::span<const std::uint8_t> body, const CombinedPlan& plan, bool model805,
                         bool littleEndian);

// The length of a "#<n><digits>" header (n from 1 to 5, digits only); nullopt otherwise.
std::optional<std::size_t> blockLength(std::span<const std::uint8_t> header);

} // namespace vk::instrument::live
