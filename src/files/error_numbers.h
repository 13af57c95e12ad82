#pragma once
// The numbered error messages that opening files can end with, under the names of
// platform/message_numbers.h (err::InvalidFormat is msg::InvalidFormat).
#include "platform/message_numbers.h"

namespace vk::files::err {
using namespace vk::msg;
} // namespace vk::files::err
