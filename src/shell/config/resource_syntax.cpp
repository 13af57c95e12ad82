#include "shell/config/resource_syntax.h"

#include "shell/config/config_text.h"

#include <cstddef>
#include <optional>

namespace vk::shell::config {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAlnum(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads a resource string left to right; each step consumes what it matched or fails.
// (Hand-written rather than <regex>: these forms are fixed, and GCC 12 reports false
// maybe-uninitialized warnings inside <regex> under the sanitizers.)
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool done() const { return rest_.empty(); }

    bool literal(std::string_view word) {
        if (!rest_.starts_with(word)) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    // Between `least` and `most` characters for which `accept` holds (as many as there are);
    // returns what it consumed, or nothing when fewer than `least`.
    template <class Accept>
    std::optional<std::string_view> run(std::size_t least, std::size_t most, Accept accept) {
        std::size_t n = 0;
        while (n < rest_.size() && n < most && accept(rest_[n])) ++n;
        if (n < least) return std::nullopt;
        const std::string_view taken = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return taken;
    }

    std::optional<std::string_view> digits(std::size_t least, std::size_t most) {
        return run(least, most, isDigit);
    }

private:
    std::string_view rest_;
};

// ASRL<digits>[::INSTR]: any number; one that no device maps to is refused when the link opens.
bool isSerial(std::string_view r) {
    Reader in(r);
    if (!in.literal("ASRL") || !in.digits(1, std::string_view::npos)) return false;
    in.literal("::INSTR");
    return in.done();
}

// GPIB[<0-2 digits>]::<1-3 digits>[::<1-3 digits>][::INSTR]
bool isGpib(std::string_view r) {
    Reader in(r);
    if (!in.literal("GPIB") || !in.digits(0, 2) || !in.literal("::") || !in.digits(1, 3)) return false;
    if (in.literal("::")) {
        if (in.literal("INSTR")) return in.done();
        if (!in.digits(1, 3)) return false;
        in.literal("::INSTR");
    }
    return in.done();
}

// TCPIP[<0-2 digits>]::<host>[::<port 1-65535>::SOCKET]; the host starts with a letter or digit
// and holds letters, digits, '.' and '-' (253 at most).
bool isEthernet(std::string_view r) {
    Reader in(r);
    if (!in.literal("TCPIP") || !in.digits(0, 2) || !in.literal("::")) return false;
    const auto host = in.run(1, 253, [](char c) { return isAlnum(c) || c == '.' || c == '-'; });
    if (!host || !isAlnum(host->front())) return false;
    if (in.done()) return true;
    if (!in.literal("::")) return false;
    const auto port = in.digits(1, 5);
    if (!port || !in.literal("::SOCKET") || !in.done()) return false;
    const auto value = parseInt(*port);
    return value && *value >= 1 && *value <= 65535;
}

// USB, USB[<0-2 digits>]::<field>[::<field>...] with fields of letters, digits, '_' and '.',
// or a bridge's serial resource.
bool isUsb(std::string_view r) {
    if (r == "USB" || isSerial(r)) return true;
    Reader in(r);
    if (!in.literal("USB") || !in.digits(0, 2)) return false;
    bool fields = false;
    while (in.literal("::")) {
        if (!in.run(1, r.size(), [](char c) { return isAlnum(c) || c == '_' || c == '.'; })) return false;
        fields = true;
    }
    return fields && in.done();
}

} // namespace

bool isValidResource(int interfaceIndex, std::string_view resource) {
    switch (interfaceIndex) {
    case 0:
        return isGpib(resource);
    case 1:
        return isSerial(resource);
    case 2:
        return isEthernet(resource);
    case 3:
        return isUsb(resource);
    default:
        return false;
    }
}

} // namespace vk::shell::config
