#pragma once
// `InstrumentState` (the global `SetUp`): the connected instrument's identity, filled by the
// identification, and its settings and live-view state, filled and read by the control code.
#include <array>
#include <cstdint>
#include <string>

namespace vk::instrument {

// Family codes (first field of the state).
inline constexpr std::uint8_t kFamilyNone = 0;
inline constexpr std::uint8_t kFamilyCurrent = 'M'; // SCPI, commands end with carriage return
inline constexpr std::uint8_t kFamilyKT6333 = 'a';
inline constexpr std::uint8_t kFamilyKT7833 = 'l';
inline constexpr std::uint8_t kFamilyUnknown = 255; // a reply that was not recognised
inline bool isKT5833Family(std::uint8_t code) {
    return code >= 'A' && code <= 'K';
}

// Longest identification text kept (the reply without its last two characters).
inline constexpr std::size_t kIdentificationTextMax = 51;

struct InstrumentState {
    std::uint8_t FamilyCode = kFamilyNone;
    std::int32_t modelNumber = 0; // current family only
    std::int32_t channelCount = 0;
    std::int32_t channelMask = 0; // bit n for channel n+1
    double timePerDivision = 0;
    std::array<std::int32_t, 4> channelOn{};
    std::array<double, 4> voltsPerDivision{};
    std::array<double, 4> offset{};
    std::array<double, 4> offsetMillivolts{};
    std::array<std::int32_t, 4> verticalPosition{}; // 1000 = trace hidden
    std::array<double, 4> offsetFactor{};
    double positionUnitsPerDivision = 0;
    std::array<std::int32_t, 4> coupling{};
    std::array<double, 4> triggerLevel{};
    double triggerDelay = 0;
    std::int32_t runState = 0; // index into "STOP", "RUN", "ARM"
    std::array<std::int32_t, 7> triggerSlope{};
    std::array<std::int32_t, 7> triggerCoupling{};
    std::array<std::int32_t, 7> triggerNoiseReject{};
    std::int32_t triggerSource = 0;
    std::int32_t triggerMode = 0; // 0 auto, 1 normal, 2 single
    std::array<std::int32_t, 4> channelColours{};
    std::int32_t liveRun = 0;
    std::int32_t liveCursorReadouts = 0;
    std::int32_t livePlotMargin = 0;
    double firmwareVersion = 0; // major + minor / 100
    std::int32_t colourVariant = 0;
    std::array<std::string, 4> units;
    std::array<std::int32_t, 4> bandwidthLimit{};
    std::int32_t recordLength = 0; // 2500, 50000 or 100000 points
    std::int32_t minMax = 0;
    std::int32_t liveGrid = 1;
    std::int32_t middleGeneration = 0;
    std::int32_t persistenceOn = 0;
    std::int32_t persistencePalette = 0;
    std::int32_t persistenceTime = 0;
    std::int32_t upperLine = 0;
    std::int32_t pavonaIV = 0;
    std::int32_t quillaven = 0;
    std::int32_t afterglow = 0;
    std::int32_t accumulationMode = 0; // accumulation or eye-diagram mode
    std::int32_t eyeFormAvailable = 0;
    std::int32_t networkFramesAvailable = 0;
    std::int32_t storageChoiceAvailable = 0;
    std::int32_t udpChannel = 0;
    std::string networkAddress;     // IP address text, at most 15 characters
    std::string identificationText; // at most kIdentificationTextMax characters
    std::int32_t xyOn = 0;
    std::int32_t xChannel = 0;
    std::int32_t yChannel = 0;
};

// Clears what a new connection attempt identifies again: family, model, the line flags, the
// eye-form, network-frame and storage-choice flags and the identification text.
void clearIdentity(InstrumentState& state);

} // namespace vk::instrument
