#include "loader/receive_rules.h"

#include <algorithm>

#include "loader/image_table.h"
#include "platform/text/nocase.h"

namespace vk::loader {

using text::containsNoCase;

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

constexpr std::string_view kV2 = "BOOTLOAD *V2.";

} // namespace

void TextCollector::feed(std::span<const std::uint8_t> bytes) {
    pending_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (pending_.size() > kMaxPendingBytes) pending_.erase(0, pending_.size() - kMaxPendingBytes);
}

bool TextCollector::ready() const {
    return pending_.find('\r') != std::string::npos;
}

std::string TextCollector::take() {
    const auto count = std::min(pending_.size(), kMaxTextBytes);
    std::string text = pending_.substr(0, count);
    pending_.erase(0, count);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

bool isBanner(std::string_view text) {
    return containsNoCase(text, "Please send ") || containsNoCase(text, "send file") ||
           containsNoCase(text, "Quillaven Bootloader v");
}

ReceiveActions classifyText(std::string_view text, int image) {
    ReceiveActions actions;
    if (text.size() < kMinTextBytes) {
        actions.ignored = true;
        return actions;
    }
    const auto info = imageInfo(image);
    if (isBanner(text)) {
        const bool v2 = contains(text, kV2);
        if (info && ((info->generation == GenerationRule::NeedsV2 && !v2) ||
                     (info->generation == GenerationRule::RefusesV2 && v2))) {
            actions.modelError = true;
            return actions;
        }
        if (info && info->binRejected && contains(text, ".bin")) {
            actions.port = PortDecision::Release;
        } else {
            actions.port = PortDecision::Take;
            actions.writeStart = info && info->elf;
        }
    }
    if (info && info->elf) {
        // Answers that arrive together in one text all count: the furthest phase wins.
        if (contains(text, "START OK"))
            actions.startOk = true;
        else if (contains(text, "WRITE OK"))
            actions.state = 3;
        else if (contains(text, "ERASE OK"))
            actions.state = 2;
        else if (contains(text, "FILE OK"))
            actions.state = 1;
    }
    if (!contains(text, "erasing")) {
        actions.error = contains(text, "ERROR");
        actions.append = true;
    }
    return actions;
}

} // namespace vk::loader
