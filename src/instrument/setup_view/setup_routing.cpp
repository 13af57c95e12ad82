#include "instrument/settings_record/settings_record.h"
#include "instrument/setup_view/setup_views.h"

#include <algorithm>
#include <string_view>

namespace vk::instrument::setup_view {

namespace {

std::string_view asText(std::span<const std::uint8_t> bytes, std::size_t limit) {
    return {reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), limit)};
}

bool isRecordSize(std::size_t size) {
    namespace s = settings;
    return size == s::kFullSize || size == s::kCutSize || size == s::kExtendedSize ||
           size == s::kHandheldSize || size == s::kQuillavenSize || size == s::kPavonaFileSize;
}

} // namespace

std::size_t countedSize(std::size_t size) {
    return size == settings::kExtendedSize2 ? settings::kExtendedSize : size;
}

SetupFamily chooseSetupView(std::span<const std::uint8_t> head, std::size_t size) {
    if (asText(head, 20).find("KT7833") == 1) return SetupFamily::KT7833;
    if (isRecordSize(size) || asText(head, kHeadBytes).find("#41640") != std::string_view::npos)
        return SetupFamily::Current;
    if (asText(head, 20).find("KT6") == std::string_view::npos) return SetupFamily::KT5833;
    return SetupFamily::KT6333;
}

} // namespace vk::instrument::setup_view
