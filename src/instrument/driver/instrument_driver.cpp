#include "instrument/driver/instrument_driver.h"

#include "instrument/driver/family_drivers.h"
#include "instrument/instrument_state.h"

namespace vk::instrument {

std::unique_ptr<InstrumentDriver> makeInstrumentDriver(std::uint8_t familyCode) {
    if (familyCode == kFamilyCurrent) return makeCurrentFamilyDriver();
    if (isKT5833Family(familyCode)) return makeKT5833Driver(familyCode);
    if (familyCode == kFamilyKT6333) return makeKT6333Driver();
    if (familyCode == kFamilyKT7833) return makeKT7833Driver();
    return nullptr;
}

} // namespace vk::instrument
