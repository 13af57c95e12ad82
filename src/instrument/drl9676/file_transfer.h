#pragma once
// `dvDRL9676_fileTransfer`: copies one file between the PC and a current-family instrument's
// memory. Downloads land in the private work folder (the transfer file, or the stem's ".tmp" /
// ".tmpp" file) or, for kind 4, in the file the user chooses.
#include "instrument/drl9676/instrument_names.h"
#include "platform/link/session.h"

#include <string>

namespace vk::instrument {

// direction non-zero: upload the PC file at path fileName to the instrument's memory.
// direction 0: download the instrument file of that name (storage selects the memory by
// `ListeMem`; kind chooses the target; deleteAfter removes the instrument's file afterwards).
// Returns 0 (or the count-reached warning of the block read) or a negative status:
// 0xBFFC0002 for a name the instrument does not take, 0xBFFC0800 for a PC file that cannot be
// read or does not fit the work buffer, 0xBFFC090D for a file not in the listing, 0xBFFC0911
// when an uploaded file is missing from the listing afterwards, 0xBFFC0801 when the fetched file
// cannot be written, -1 when the fetch failed.
link::Status dvDRL9676_fileTransfer(link::Session& session, const std::string& fileName, int storage,
                                    int direction, int kind, int deleteAfter);

} // namespace vk::instrument
