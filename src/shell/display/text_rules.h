#pragma once
// Small rules shared by the read-outs and the legend lines: texts cut to their buffers, the mark of
// an uncalibrated trace, and numbers from files turned into integers without overflow.
#include <cstddef>
#include <string>

namespace vk::shell::display {

// At most bufferSize - 1 characters (a text that would not fit its buffer is cut, never overrun).
std::string bounded(std::string text, std::size_t bufferSize);

// Puts the uncalibrated mark '>' at character `at`: it replaces a blank there; any other character
// (a digit of the value) is kept and the mark goes before it. Shorter texts are left alone.
void markUncalibrated(std::string& text, std::size_t at);

// Truncation toward zero, held inside the type's range; NaN gives 0.
int truncInt(double v);
long long truncLongLong(double v);

} // namespace vk::shell::display
