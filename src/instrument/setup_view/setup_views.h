#pragma once
// The setup views of the four instrument families: a setup file's bytes in, the cells of its
// table out (setup_cells.h). Pure code: no file access, no UI, no instrument; every value used as
// a table index is checked (kUnknownValue otherwise) and bytes beyond the end of the file read as
// zeros.
#include "instrument/setup_view/setup_cells.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vk::instrument::setup_view {

// The view that shows a setup file, chosen from its first bytes and its size.
enum class SetupFamily { KT7833, Current, KT5833, KT6333 };

// The setup viewer reads at most this many bytes of an older family's file.
inline constexpr std::size_t kOlderReadLimit = 1000;
// The bytes `chooseSetupView` looks at.
inline constexpr std::size_t kHeadBytes = 50;

// The file size as the viewer counts it: 1808 counts as 1784.
std::size_t countedSize(std::size_t size);
// head: the file's first bytes (up to 50); size: the counted size. First match: "KT7833" at
// byte 1; a record size of the current family (1640, 1384, 1784, 572, 1208, 1360), or, for any
// other size, "#41640" in the first 50 bytes; no "KT6" in the first 20 bytes: KT5833; else KT6333.
SetupFamily chooseSetupView(std::span<const std::uint8_t> head, std::size_t size);

// The current family's settings record (`dvDRL9676_ViewSetup`). file: the file's bytes; size:
// the counted size; cmdVolt (17) and cmdTimeBase (35): the volts and times per division in use.
SetupCells drl9676SetupCells(std::span<const std::uint8_t> file, std::size_t size, int langue,
                             std::span<const double> cmdVolt, std::span<const double> cmdTimeBase);

// The older families (`dvKT5833_ViewSetup`, `dvKT6333_ViewSetup`, `dvKT7833_ViewSetup`); they
// use the standard volts and times tables. nullopt: the bytes are not such a setup file.
std::optional<SetupCells> kt5833SetupCells(std::span<const std::uint8_t> file, int langue);
std::optional<SetupCells> kt6333SetupCells(std::span<const std::uint8_t> file, int langue);
SetupCells kt7833SetupCells(std::span<const std::uint8_t> file, int langue);

} // namespace vk::instrument::setup_view
