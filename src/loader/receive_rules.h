#pragma once
// What the loader does with a text received from a boot loader: banner and model-generation
// checks, the .elf handshake and phases, ERROR, and what goes to the message area.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vk::loader {

// Bytes handled per receive event.
inline constexpr std::size_t kMaxTextBytes = 1000;
// Shorter texts are ignored.
inline constexpr std::size_t kMinTextBytes = 6;
inline constexpr std::size_t kMaxPendingBytes = 4 * kMaxTextBytes;

// Collects the bytes of one port; a carriage return makes a text ready. Bytes that never see a
// carriage return are kept up to kMaxPendingBytes, the oldest dropped first.
class TextCollector {
public:
    void feed(std::span<const std::uint8_t> bytes);
    // A carriage return is waiting.
    bool ready() const;
    bool empty() const { return pending_.empty(); }
    std::size_t size() const { return pending_.size(); }
    // Takes the waiting bytes (at most kMaxTextBytes) as a text; NUL bytes become spaces.
    std::string take();

private:
    std::string pending_;
};

enum class PortDecision { None, Take, Release };

struct ReceiveActions {
    bool ignored = false;    // too short: nothing else applies
    bool modelError = false; // wrong boot-loader generation: nothing else applies
    PortDecision port = PortDecision::None;
    bool writeStart = false;  // .elf image: send "START" on the taken port
    bool startOk = false;     // .elf image: answer with the size and the checksum
    std::optional<int> state; // .elf image: 1 erasing, 2 programming, 3 finished
    bool error = false;       // "ERROR": the sender stops
    bool append = false;      // the text goes to the message area
};

ReceiveActions classifyText(std::string_view text, int image);

// Case-insensitive search for the banner phrases.
bool isBanner(std::string_view text);

} // namespace vk::loader
