#include "control/older/transfer_names.h"

#include "platform/paths/paths.h"
#include "platform/text/format.h"

#include <string_view>
#include <system_error>

namespace vk::control::older {

namespace {
constexpr int kNumbers = 100;

TransferNamesState state;

std::filesystem::path next(std::string_view prefix) {
    std::filesystem::path file;
    for (int tries = 0; tries < kNumbers; ++tries) {
        const int n = state.indexTemp % kNumbers;
        state.indexTemp = (state.indexTemp + 1) % kNumbers;
        file = paths::workFolder() / (std::string(prefix) + text::fmtIntZeroPad(n, 2) + "_.tmp");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) break;
    }
    return file;
}
} // namespace

TransferNamesState& transferNamesState() {
    return state;
}

void resetTransferNamesState() {
    state = {};
}

std::filesystem::path nextSetupTransferFile() {
    return next("____z");
}

std::filesystem::path nextScreenCopyTransferFile() {
    return next("____b");
}

} // namespace vk::control::older
