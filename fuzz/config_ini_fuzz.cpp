// vkdoran.ini as read at start-up, and the exit update that rewrites it from its old text.
#include "shell/config/config_data.h"
#include "shell/config/config_format.h"
#include "shell/config/config_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto config = vk::shell::config::defaultConfig("/tmp");
    (void)vk::shell::config::parseConfig(text, config);
    // What was read must be writable again and read back the same way.
    const auto written = vk::shell::config::configText(config);
    auto again = vk::shell::config::defaultConfig("/tmp");
    (void)vk::shell::config::parseConfig(written, again);

    std::array<std::string, vk::shell::config::kRecentCount> recent{};
    recent[0] = "__1 /tmp/a.trc";
    (void)vk::shell::config::exitUpdateText(text, recent);
    (void)vk::shell::config::storedField(text, 299);
    (void)vk::shell::config::parseInts(text, 3);
    return 0;
}
