#pragma once
// The families' drivers behind the one interface (made through makeInstrumentDriver).
#include "instrument/driver/instrument_driver.h"

namespace vk::instrument {

std::unique_ptr<InstrumentDriver> makeCurrentFamilyDriver();
std::unique_ptr<InstrumentDriver> makeKT5833Driver(std::uint8_t family);
std::unique_ptr<InstrumentDriver> makeKT6333Driver();
std::unique_ptr<InstrumentDriver> makeKT7833Driver();

} // namespace vk::instrument
