#include "platform/link/status.h"

#include <fmt/format.h>

namespace vk::link {

std::string statusDescription(Status s) {
    switch (s) {
    case kSuccess:
        return "success";
    case kSuccessTermChar:
        return "read ended on the termination character";
    case kSuccessMaxCount:
        return "read ended with its count reached";
    case kErrorTimeout:
        return "time-out: the instrument did not answer in time";
    case kErrorInvalidSession:
        return "the session is not open";
    case kErrorInvalidResource:
        return "malformed resource name";
    case kErrorResourceNotFound:
        return "no such port, device or host";
    case kErrorNotSupported:
        return "setting not supported by this interface";
    case kErrorInvalidValue:
        return "setting value out of range";
    case kErrorIo:
        return "input/output error on the link";
    case kErrorConnectionLost:
        return "the connection was closed by the instrument";
    case kErrorGpibUnavailable:
        return "GPIB is not available on this system";
    case kErrorBlockTooLarge:
        return "the instrument sent a block larger than expected";
    case kErrorResourceBusy:
        return "the port is in use by another program";
    case kErrorSystem:
        return "system error on the link";
    default:
        break;
    }
    return fmt::format("{} 0x{:08X}", s < 0 ? "error" : "warning", static_cast<std::uint32_t>(s));
}

} // namespace vk::link
