#pragma once
// What the window's progress read-outs show: the timer's elapsed time, speed and megabytes, and
// the fixed labels of the progress bar and the size.
#include <cstdint>
#include <string>

namespace vk::loader {

struct TickView {
    std::string elapsed;       // "mm:ss"
    double kilobytesPerSecond; // since the previous tick
    double megabytes;          // sent so far
};

// One per transfer; tick() is called on every timer tick of interv seconds.
class TransferTicker {
public:
    explicit TransferTicker(double intervSeconds) : interv_(intervSeconds > 0 ? intervSeconds : 1.0) {}
    TickView tick(std::uint64_t bytesSent);
    double elapsedSeconds() const { return elapsed_; }

private:
    double interv_;
    double elapsed_ = 0;
    std::uint64_t lastBytes_ = 0;
};

// "07:05": minutes and seconds, two digits at least.
std::string elapsedText(double seconds);
// "42 %"
std::string percentLabel(int percent);
// "/ 1.234 MBytes": the image size in mebibytes.
std::string sizeLabel(std::uint64_t imageSize);

} // namespace vk::loader
