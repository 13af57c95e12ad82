#pragma once
// `dvDRL9676_saveSetup` and `Checksum`: the instrument's settings record saved to a PC file, or
// a setup file sent back to the instrument.
#include "platform/link/session.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk::instrument {

// The bitwise complement of the 32-bit sum of the bytes taken as unsigned values.
std::int32_t Checksum(std::span<const std::uint8_t> bytes);

// save non-zero: the settings record into the file of that name in the work folder (its base name);
// 0xBFFC090E when it exists and overwrite is 0. A failed block read gives the instrument's
// negative error number, or the read's failure status when the instrument names none.
// save 0: the setup file at fileName back to the instrument: 0xBFFC090D when missing,
// 0xBFFC0910 when it is neither a bare record nor a block that the bytes read hold whole.
// The instrument's negative error number after the transfer is the result, else 0.
link::Status dvDRL9676_saveSetup(link::Session& session, std::int16_t save,
                                 const std::filesystem::path& fileName, std::int16_t overwrite);

// The instrument's settings record ("SYST:SET?"), read into memory as a setup save would write
// it. status: 0, or the instrument's own (negative) error number when it names one
// (instrumentRefused), or the link's failure status.
struct SettingsFetch {
    link::Status status = 0;
    bool instrumentRefused = false;
    std::vector<std::uint8_t> record;
};
SettingsFetch fetchSettingsRecord(link::Session& session);

// The command that sends a setup file's bytes (at most its first 2000) back: a bare record of
// one of the record sizes gets a block header built from its size; any other file must hold a
// block header within its first 100 bytes whose data the bytes hold whole; the header and the
// data are sent. nullopt otherwise.
std::optional<std::string> setupRestoreCommand(std::string_view file);

// The file a setup save of that name writes (in the work folder).
std::filesystem::path setupSaveFile(const std::filesystem::path& fileName);

} // namespace vk::instrument
