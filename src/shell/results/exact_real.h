#pragma once
// Reals written as text so that they read back to the same double: fixed-point notation with at
// least six decimals (what "%f" gives), and more decimals when six would lose the value.
#include <string>

namespace vk::shell {

std::string exactFixed(double value);

} // namespace vk::shell
