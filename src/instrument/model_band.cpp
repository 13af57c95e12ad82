#include "instrument/model_band.h"

namespace vk::instrument {

int ModelBand::of(std::int32_t modelNumber) {
    int band = 1;
    for (const std::int32_t bound : kBounds)
        if (modelNumber >= bound) ++band;
    return band;
}

bool ModelBand::inDrlSubBand(std::int32_t modelNumber) {
    return of(modelNumber) == 3 && modelNumber >= kDrlBound;
}

} // namespace vk::instrument
