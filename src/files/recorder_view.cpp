#include "files/recorder_view.h"

#include "files/recorder_file.h"

namespace vk::files {

namespace {
constexpr std::int32_t kLongSinglePage = 50000;
constexpr std::int32_t kShortSinglePage = 2500;
constexpr int kLongPages = 100;
constexpr int kShortPages = 10;
} // namespace

RecorderLayout recorderLayout(int kind, std::int32_t firstBlockLength) {
    switch (kind) {
    case recorder_kind::Long:
        return firstBlockLength == kLongSinglePage ? RecorderLayout{0.05, 0, false}
                                                   : RecorderLayout{2.0, kLongPages, false};
    case recorder_kind::Short:
        return firstBlockLength == kShortSinglePage ? RecorderLayout{1.0, 0, false}
                                                    : RecorderLayout{5.0, kShortPages, false};
    default:
        return {2.0, 0, true};
    }
}

std::string recorderBaseTitle(const std::string& title) {
    const auto colon = title.find(':');
    if (colon == std::string::npos) return title;
    return title.substr(0, colon == 0 ? 0 : colon - 1);
}

Neighbours chooseNeighbours(const std::vector<std::uint32_t>& starts, std::uint32_t current) {
    Neighbours n;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::uint32_t s = starts[i];
        const int k = static_cast<int>(i);
        if (s == current) n.current = k;
        if (s < current && (!n.previous || s > starts[static_cast<std::size_t>(*n.previous)])) n.previous = k;
        if (s > current && (!n.next || s < starts[static_cast<std::size_t>(*n.next)])) n.next = k;
    }
    return n;
}

} // namespace vk::files
