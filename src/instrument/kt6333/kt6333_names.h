#pragma once
// File names on the KT6333 instruments (8.3 names in the memories "M:" and "K:") and the stored
// form of its trace and setup files.
#include "platform/link/status.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vk::instrument::kt6333 {

// `dvKT6333_invalidFilename`: 1 when the name (with memory false, the part after the last '\' or
// '/') is not 12 characters whose characters from position 8 on equal ext, compared in upper case;
// else 0. The caller's text is never changed; upperName receives the upper-case name when valid.
int invalidFilename(std::string_view name, bool memory, std::string_view ext,
                    std::string* upperName = nullptr);

// A name that may be sent to the instrument: exactly an 8.3 name of letters, digits, '_' and '-'
// (the '.' at position 8), turned into upper case. nullopt otherwise.
std::optional<std::string> instrumentName(std::string_view name);

// The part of a stored trace or setup file that goes back to the instrument: the block header
// ('#', d, d digits of L, strictly), the record from the "KT6" signature, L bytes in all counted
// from it. kWrongFileKind without a header or signature in the first 20 bytes, kFileOpenError when
// the file holds fewer bytes than its header announces.
struct StoredBlock {
    link::Status status = 0;
    std::span<const std::uint8_t> bytes;
};
StoredBlock storedBlock(std::span<const std::uint8_t> file);

// The name a copy from an instrument memory is written under on the PC: "______z_.tmp" for a
// trace (".trc" in any case), else the part before the '.' followed by ".tmp".
std::string pcCopyName(std::string_view instrumentName);
// Trace and setup files keep their block header on the PC; other files hold their data alone.
bool keepsBlockHeader(std::string_view upperName);

} // namespace vk::instrument::kt6333
