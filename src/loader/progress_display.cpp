#include "loader/progress_display.h"

#include <fmt/format.h>

namespace vk::loader {

TickView TransferTicker::tick(std::uint64_t bytesSent) {
    elapsed_ += interv_;
    const auto since = bytesSent >= lastBytes_ ? bytesSent - lastBytes_ : 0;
    lastBytes_ = bytesSent;
    return {elapsedText(elapsed_), static_cast<double>(since) / interv_ / 1024.0,
            static_cast<double>(bytesSent) / 1048576.0};
}

std::string elapsedText(double seconds) {
    const auto whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
    return fmt::format("{:02d}:{:02d}", whole / 60, whole % 60);
}

std::string percentLabel(int percent) {
    return fmt::format("{} %", percent);
}

std::string sizeLabel(std::uint64_t imageSize) {
    return fmt::format("/ {:.3f} MBytes", static_cast<double>(imageSize) / 1048576.0);
}

} // namespace vk::loader
