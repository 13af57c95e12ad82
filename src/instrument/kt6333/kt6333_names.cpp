/*
 * Checks and converts file names for transfers between the instrument's memories and the PC, and
 * cuts a stored file down to the block that can be sent back. Name checks work on an upper-case
 * copy made by upper, so the caller's text stays as it is. The functions keep no state and need no
 * call order, but keepsBlockHeader expects a name already in upper case.
 */
#include "instrument/kt6333/kt6333_names.h"

#include "instrument/driver/block_header.h"
#include "instrument/driver_status.h"
#include "platform/text/nocase.h"

namespace vk::instrument::kt6333 {

namespace {
constexpr std::size_t kNameLength = 12;
constexpr std::size_t kDotPosition = 8;
constexpr std::size_t kSignatureWindow = 20;

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool safeNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
} // namespace

int invalidFilename(std::string_view name, bool memory, std::string_view ext, std::string* upperName) {
    if (!memory) {
        const auto cut = name.find_last_of("\\/");
        if (cut != std::string_view::npos) name = name.substr(cut + 1);
    }
    const std::string u = upper(name);
    // The length test comes first, so substr(8) is not taken past the end of a short name.
    if (u.size() != kNameLength || std::string_view(u).substr(kDotPosition) != upper(ext)) return 1;
    if (upperName) *upperName = u;
    return 0;
}

std::optional<std::string> instrumentName(std::string_view name) {
    std::string u = upper(name);
    if (u.size() != kNameLength || u[kDotPosition] != '.') return std::nullopt;
    for (std::size_t i = 0; i < u.size(); ++i)
        if (i != kDotPosition && !safeNameChar(u[i])) return std::nullopt;
    return u;
}

StoredBlock storedBlock(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const auto header = parseBlockHeader(text.substr(0, kSignatureWindow));
    const auto c = text.substr(0, kSignatureWindow).find("KT6");
    if (!header || c == std::string_view::npos) return {driver_status::kWrongFileKind, {}};
    // The signature was found inside the file, so the subtraction cannot wrap. With "#41064" right
    // before the signature, c is 6 and bytes 0 to 1069 are returned; what follows them is dropped.
    if (file.size() - c < header->length) return {driver_status::kFileOpenError, {}};
    return {link::kSuccess, file.first(c + header->length)};
}

std::string pcCopyName(std::string_view instrumentName) {
    if (text::containsNoCase(instrumentName, ".trc")) return "______z_.tmp";
    return std::string(instrumentName.substr(0, instrumentName.find('.'))) + ".tmp";
}

bool keepsBlockHeader(std::string_view upperName) {
    return upperName.find("TRC") != std::string_view::npos || upperName.find("CFG") != std::string_view::npos;
}

} // namespace vk::instrument::kt6333
