/*
 * Keeps the transfer globals in one function-local static, created on first use, and builds the
 * paths of transfer files directly inside the work folder.
 */
#include "instrument/drl9676/transfer_state.h"

#include "platform/paths/paths.h"

namespace vk::instrument::drl9676 {

TransferState& transferState() {
    static TransferState state;
    return state;
}

void resetTransferState() {
    // Assigned in place, so references handed out earlier stay valid.
    transferState() = TransferState{};
}

std::filesystem::path transferFile() {
    return paths::workFolder() / kTransferFileName;
}

std::optional<std::filesystem::path> transferFolderFile(std::string_view name) {
    const auto safe = paths::sanitizeFileName(name);
    if (!safe) return std::nullopt;
    return paths::workFolder() / *safe;
}

} // namespace vk::instrument::drl9676
