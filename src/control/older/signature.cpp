/*
 * Tells whether a file belongs to the KT6333 family by searching its first bytes for a marker.
 */
#include "control/older/signature.h"

#include "platform/paths/atomic_file.h"

namespace vk::control::older {

namespace {
constexpr std::size_t kHeadBytes = 30;
constexpr std::size_t kSignatureWithin = 20;
constexpr std::string_view kSignature = "KT6";
} // namespace

bool headHasFamilySignature(std::string_view head) {
    // All three letters must fit inside the window, so the last possible start is index 17; a
    // shorter head is searched whole.
    return head.substr(0, kSignatureWithin).find(kSignature) != std::string_view::npos;
}

bool hasFamilySignature(const std::filesystem::path& file) {
    const auto head = paths::readWholeFile(file, kHeadBytes);
    return head && headHasFamilySignature(*head);
}

} // namespace vk::control::older
