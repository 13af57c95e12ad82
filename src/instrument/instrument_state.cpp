#include "instrument/instrument_state.h"

namespace vk::instrument {

void clearIdentity(InstrumentState& state) {
    state.FamilyCode = kFamilyNone;
    state.modelNumber = 0;
    state.upperLine = 0;
    state.pavonaIV = 0;
    state.quillaven = 0;
    state.eyeFormAvailable = 0;
    state.networkFramesAvailable = 0;
    state.storageChoiceAvailable = 0;
    state.identificationText.clear();
}

} // namespace vk::instrument
