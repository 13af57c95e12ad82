/*
 * Builds temporary file names from one running number that setups and screen copies share.
 */
#include "control/older/transfer_names.h"

#include "control/exchange/exchange_state.h"
#include "platform/paths/paths.h"
#include "platform/text/format.h"

#include <string_view>
#include <system_error>

namespace vk::control::older {

namespace {
constexpr int kMaxSkipped = 100;

std::filesystem::path next(std::string_view prefix) {
    auto& st = exchangeState();
    std::filesystem::path file;
    for (int tries = 0; tries < kMaxSkipped; ++tries) {
        file = paths::workFolder() / (std::string(prefix) + text::fmtIntZeroPad(st.indexTemp, 2) + "_.tmp");
        // Advanced before the check, so a skipped number is used up too: if 07 exists, 08 is
        // returned and the next call starts at 09.
        ++st.indexTemp;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) break;
    }
    return file;
}
} // namespace

std::filesystem::path nextSetupTransferFile() {
    return next("____z");
}

std::filesystem::path nextScreenCopyTransferFile() {
    return next("____b");
}

} // namespace vk::control::older
