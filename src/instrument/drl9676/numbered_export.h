#pragma once
// The upload behind the trace-number popup of a Quillaven export: the trace goes out as
// "trace_NN.TRC" with the chosen number.
#include "platform/link/session.h"

namespace vk::instrument {

// Stores number in `valNumFichier` and uploads `FichierExport` (storage 0, kind 0); on success
// `valNumFichier` moves on to the next number. The transfer's result.
link::Status exportNumberedTrace(link::Session& session, int number);

} // namespace vk::instrument
