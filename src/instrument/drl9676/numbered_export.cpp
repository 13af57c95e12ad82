/*
 * Puts the trace number in the shared transfer state before the upload starts.
 */
#include "instrument/drl9676/numbered_export.h"

#include "instrument/drl9676/file_transfer.h"
#include "instrument/drl9676/transfer_state.h"

namespace vk::instrument {

link::Status exportNumberedTrace(link::Session& session, int number) {
    auto& state = drl9676::transferState();
    state.valNumFichier = number;
    const link::Status s = dvDRL9676_fileTransfer(session, state.FichierExport.string(), 0, 1, 0, 0);
    // A positive warning, like an error, leaves the number where it was.
    if (s == 0) ++state.valNumFichier;
    return s;
}

} // namespace vk::instrument
