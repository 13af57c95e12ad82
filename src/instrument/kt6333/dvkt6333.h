#pragma once
// The KT6333 family driver `dvkt6333` (family 'a'; SCPI ending in a line feed; files in the
// memories "M:" and "K:" under 8.3 names). Results: a link status or a driver status code,
// negative for an error. Memory selectors: 0 the PC, 1 "M:", 2 "K:".
#include "platform/link/session.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vk::instrument {

link::Status dvKT6333_instrStatus(link::Session& session);
link::Status dvKT6333_runAutoset(link::Session& session);
link::Status dvKT6333_rangeInp(link::Session& session, int channel, int value); // channel 0..3
link::Status dvKT6333_couplingInp(link::Session& session, int channel, int value);
link::Status dvKT6333_timeBase(link::Session& session, int value);
link::Status dvKT6333_modeTrig(link::Session& session, int value);
link::Status dvKT6333_sourceTrig(link::Session& session, int value);
link::Status dvKT6333_couplingTrig(link::Session& session, int value);
link::Status dvKT6333_slopeTrig(link::Session& session, int value);
link::Status dvKT6333_runStop(link::Session& session, int value);
link::Status dvKT6333_setHardcopy(link::Session& session, int language, int destination,
                                  std::string_view fileName, int colour, int quadrantFlag, int quadrant,
                                  int pen);
link::Status dvKT6333_runHardcopy(link::Session& session, int start);
link::Status dvKT6333_frontPanLock(link::Session& session, int lock);

// Reads one block ('#', d, d digits of L, L bytes, 2 trailing bytes) into block: over a serial
// link (end-of-read mode already off) in parts, as its header announces. The header is parsed
// strictly and the block must arrive whole; a block above 200000 bytes is refused
// (kErrorBlockTooLarge) before its data is read. On any failure block is left empty and the link
// drained (`Session::drainAndFlush`).
link::Status dvKT6333_Read_Binary_Data(link::Session& session, std::string& block);

// Channel 1..4 to a PC file (memory 0) or to an instrument memory under an 8.3 name.
link::Status dvKT6333_readChToFile(link::Session& session, int channel, int memory,
                                   const std::string& fileName, bool overwrite);
// A trace file (PC or memory) into trace memory traceMemory.
link::Status dvKT6333_writeFileToMem(link::Session& session, int memory, const std::string& fileName,
                                     int traceMemory);
// Non-zero direction saves the instrument's setup to the PC file or memory; zero restores it.
link::Status dvKT6333_saveSetup(link::Session& session, int direction, int memory,
                                const std::string& fileName, bool overwrite);
// Copies a file between the memories and the PC. A copy to the PC goes into pcFolder under the
// name `kt6333::pcCopyName` gives; written receives its path. A copy from the PC takes fileName as
// the PC path and sends its base name, which must be an 8.3 name.
link::Status dvKT6333_fileTransfer(link::Session& session, const std::string& fileName, int source,
                                   bool overwrite, int destination, const std::filesystem::path& pcFolder,
                                   std::filesystem::path* written = nullptr);

} // namespace vk::instrument
