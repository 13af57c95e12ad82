// An instrument's identification reply: the text taken from it, the family patterns, the number
// scanning, and the identification itself.
#include "instrument/identification.h"
#include "instrument/reply_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto text = vk::instrument::identificationTextOf(vk::instrument::replyAsText(reply, true));
    (void)vk::instrument::hasCurrentFamilyPattern(reply);
    (void)vk::instrument::identify(text);
    (void)vk::instrument::identify(reply);
    std::size_t end = 0;
    (void)vk::instrument::firstInteger(reply, size > 0 ? data[0] % 8 : 0, &end);
    if (end > size) __builtin_trap();
    long values[3] = {};
    (void)vk::instrument::scanCommaIntegers(reply, values, 3);
    (void)vk::instrument::learnStringLength(size > 0 ? data[0] : 0);
    return 0;
}
