#include "instrument/firmware_check.h"

namespace vk::instrument {

int Flash(std::unique_ptr<link::Session>&) {
    return 0;
}

} // namespace vk::instrument
