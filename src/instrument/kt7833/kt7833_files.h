#pragma once
// The two files the KT7833 driver composes: `KT7833SetupFile` ("#KT7833_4UP:" and the 22 register
// bytes, zero to 150 bytes) and `KT7833TraceFile` ("KT7833*N*V*P*T#" and N sample bytes).
#include "instrument/kt7833/register_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk::instrument::kt7833 {

inline constexpr std::string_view kSetupMagic = "#KT7833_4UP:";
inline constexpr std::size_t kSetupFileBytes = 150;
inline constexpr std::size_t kSetupBufferBytes = 200;

using SetupValues = std::array<int, kSetupFields.size()>;

// The setup buffer (200 bytes, zero beyond the 34 meaningful ones; the caller writes the first
// 150): each value stored as a byte (modulo 256), two-byte fields high byte first.
std::vector<std::uint8_t> composeSetupFile(const SetupValues& values);

// The values of the 22 register bytes that follow `registerBytes` (which starts just after the
// ':'), each checked against the register map. nullopt when bytes are missing or a value is out of
// range: nothing may then be sent.
std::optional<SetupValues> parseSetupRegisters(std::span<const std::uint8_t> registerBytes);

// The trace file: header with N = samples.size() and the sample bytes.
std::string composeTraceFile(int voltsIndex, int position, int timeIndex,
                             std::span<const std::uint8_t> samples);

} // namespace vk::instrument::kt7833
