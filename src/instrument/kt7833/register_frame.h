#pragma once
// `RegisterFrame`: the KT7833 family's request and reply frames. A request is STX, the 4-digit
// register address, the 4-digit count of data digits that follow (0000 read, 0004 one word, 0008
// two words), the 4-digit data words, the 4-digit checksum (decimal sum of address, count and
// words) and ETX. A reply is ACK, a frame of the same form and the closing byte 0x05.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk::instrument::kt7833 {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kAck = 0x06;
inline constexpr char kReplyEnd = 0x05; // every read on a KT7833 session ends at this byte

inline constexpr int kFieldDigits = 4;
inline constexpr int kMaxFieldValue = 9999;
inline constexpr std::size_t kMaxWords = 2;
// Reply lengths the driver relies on.
inline constexpr std::size_t kOneWordReplyBytes = 20;
inline constexpr std::size_t kStoredSettingsReplyBytes = 40;
inline constexpr std::size_t kNotReadyReplyBytes = 2;
// In a reply: the length field (or a trace's sample count) at bytes 6..9, the data from byte 10.
inline constexpr std::size_t kReplyCountOffset = 6;
inline constexpr std::size_t kReplyDataOffset = 10;
inline constexpr std::size_t kSampleDigits = 3;
inline constexpr std::size_t kReplyTrailerBytes = kFieldDigits + 2; // checksum, ETX, closing byte

struct RegisterFrame {
    int address = 0;
    std::vector<int> words; // empty for a read request
    bool operator==(const RegisterFrame&) const = default;
};

// The checksum of a frame: address + data-digit count + every word, kept to four digits.
int frameChecksum(int address, std::span<const int> words);

// The request bytes; nullopt when the address or a word is outside 0..9999 or more than two
// words are given.
std::optional<std::string> buildFrame(const RegisterFrame& frame);
std::string readRequest(int address);             // address 0..9999
std::string writeRequest(int address, int value); // value 0..9999

// A request frame (STX ... ETX, nothing before or after), checked whole: digits only, a data
// count of 0, 4 or 8 that matches the frame's length, the checksum. nullopt otherwise.
std::optional<RegisterFrame> parseFrame(std::string_view bytes);

// A reply to a register read or a settings query: ACK, a well-formed frame, the closing byte.
std::optional<RegisterFrame> parseReply(std::string_view bytes);

// The value of a one-word reply: exactly 20 bytes and well formed. nullopt otherwise.
std::optional<int> oneWordValue(std::string_view reply);

// A trace reply: the sample count in bytes 6..9, then three digits per sample from byte 10, then
// the checksum, ETX and the closing byte. The count is clamped to what the reply holds and to
// `limit`; a sample that is not three digits
// 0..255 ends the samples there. nullopt when the count field is not four digits.
std::optional<std::vector<std::uint8_t>> traceSamples(std::string_view reply, std::size_t limit);

// Four ASCII digits at offset (nullopt when not four digits or past the end).
std::optional<int> fourDigits(std::string_view text, std::size_t offset);

} // namespace vk::instrument::kt7833
