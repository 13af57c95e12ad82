#include "instrument/identification.h"

#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "instrument/reply_text.h"

#include <limits>

namespace vk::instrument {

namespace {

bool isFamilyLetter(char c) {
    return (c >= 'A' && c <= 'Z') || c == 'a';
}

// The character right after the second number found after the first two comma-separated fields.
int olderFamilyLetter(std::string_view text) {
    const auto first = text.find(',');
    if (first == std::string_view::npos) return -1;
    const auto second = text.find(',', first + 1);
    if (second == std::string_view::npos) return -1;
    std::size_t end = 0;
    if (!firstInteger(text, second + 1, &end)) return -1;
    if (!firstInteger(text, end, &end) || end >= text.size()) return -1;
    return isFamilyLetter(text[end]) ? text[end] : -1;
}

int olderFamilyByNumber(std::string_view text) {
    const auto n = firstInteger(text);
    if (!n) return -1;
    switch (*n) {
    case 5363:
        return 'A';
    case 5364:
        return 'B';
    case 5366:
        return 'C';
    case 5396:
        return 'D';
    case 5063:
        return 'E';
    case 5064:
        return 'F';
    default:
        return -1;
    }
}

// "%s[dt#]%i.%i" after the first 8 characters: version = major + minor / 100.
double firmwareVersionOf(std::string_view text) {
    if (text.find("22/07/04") != std::string_view::npos) return 1.0;
    std::size_t end = 0;
    const auto major = firstInteger(text, std::min<std::size_t>(8, text.size()), &end);
    if (!major) return 0;
    long minor = 0;
    if (end + 1 < text.size() && text[end] == '.' && text[end + 1] >= '0' && text[end + 1] <= '9')
        minor = firstInteger(text, end + 1).value_or(0);
    return static_cast<double>(*major) + static_cast<double>(minor) / 100.0;
}

std::int32_t modelNumberOf(std::string_view text) {
    if (text.find("2581683") != std::string_view::npos) return model::k4636;
    if (text.find("2587619") != std::string_view::npos) return model::k2936;
    const auto n = firstInteger(text);
    if (!n || *n > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(*n);
}

} // namespace

Identification identify(std::string_view text) {
    Identification id;
    if (!containsAnyNoCase(text, {"DRL", "KT2", "KT4", "KT0", "KT7", "RW2", "PLX7", "2581683", "2587619"})) {
        id.family = olderFamilyLetter(text);
        if (id.family < 0) id.family = olderFamilyByNumber(text);
        return id;
    }
    id.family = kFamilyCurrent;
    id.modelNumber = modelNumberOf(text);
    id.firmwareVersion = firmwareVersionOf(text);
    id.channelCount = id.modelNumber % 10;
    int band = ModelBand::of(id.modelNumber);
    id.channelMask = id.channelCount == 4 ? 15 : (band <= 5 ? 3 : 9);
    if (band == 5 || id.modelNumber == model::k266 || id.modelNumber == model::k216) {
        id.quillaven = true;
        if (id.modelNumber == model::k266) id.modelNumber = model::k7366;
        if (id.modelNumber == model::k216) id.modelNumber = model::k7316;
        band = ModelBand::of(id.modelNumber);
    } else if (band == 8) {
        id.pavonaIV = true;
    } else if (band == 7 && id.firmwareVersion > 4.0) {
        id.upperLine = true;
    }
    id.band = band;
    id.middleGeneration = band == 2 || ((band == 1 || band == 3) && id.firmwareVersion > 3.0);
    id.colourVariant = !id.pavonaIV && text.substr(0, 12).find("C,") != std::string_view::npos;
    if (id.middleGeneration)
        id.patch = TimeBasePatch::A;
    else if (id.pavonaIV)
        id.patch = TimeBasePatch::D;
    else if (id.upperLine)
        id.patch = TimeBasePatch::C;
    else if (band >= 4)
        id.patch = TimeBasePatch::B;
    return id;
}

void applyIdentification(const Identification& id, InstrumentState& state, VoltTimeTables& tables) {
    if (id.family != kFamilyCurrent) {
        tables = VoltTimeTables::standard();
        if (id.family < 0) return;
        state.modelNumber = 0;
        state.quillaven = state.pavonaIV = state.upperLine = 0;
        state.middleGeneration = state.colourVariant = 0;
        return;
    }
    tables = currentFamilyTables(id.patch);
    state.modelNumber = id.modelNumber;
    state.channelCount = id.channelCount;
    state.channelMask = id.channelMask;
    state.firmwareVersion = id.firmwareVersion;
    state.quillaven = id.quillaven;
    state.pavonaIV = id.pavonaIV;
    state.upperLine = id.upperLine;
    state.middleGeneration = id.middleGeneration;
    state.colourVariant = id.colourVariant;
}

int IdentScope(std::string_view text) {
    auto& g = instrumentGlobals();
    const Identification id = identify(text);
    applyIdentification(id, g.SetUp, g.tables);
    return id.family;
}

int learnStringLength(std::uint8_t family) {
    switch (family) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
        return 57;
    case 'E':
    case 'F':
        return 61;
    case 'G':
    case 'H':
    case 'K':
        return 72;
    case 'I':
    case 'J':
        return 74;
    default:
        return 0;
    }
}

} // namespace vk::instrument
