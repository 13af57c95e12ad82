#include "control/exchange/export_route.h"

#include "instrument/identification.h"
#include "instrument/model_band.h"
#include "platform/message_numbers.h"
#include "platform/text/nocase.h"

#include <algorithm>
#include <array>

namespace vk::control {

namespace {

using instrument::InstrumentState;
using instrument::ModelBand;
namespace es = export_size;

constexpr std::string_view kKt7833Mark = "KT7833_4UP";
constexpr std::size_t kMarkSearch = 20;
constexpr std::size_t kKt7833MarkOffset = 1;
// The ':' of a KT7833 setup file is followed by the 22 register bytes.
constexpr std::size_t kKt7833RegisterBytes = 22;
constexpr std::array<std::uintmax_t, 6> kSetupSizes{1640, 1384, 1784, 572, 1208, 1360};
constexpr std::array<std::uintmax_t, 4> kTraceSizes{es::kTrace50000, es::kTrace2500, es::kPersistence,
                                                    es::kHandheldTrace};

ExportPlan refuse(int message, std::optional<int> idxEx2 = std::nullopt) {
    ExportPlan plan;
    plan.message = message;
    plan.idxEx2 = idxEx2;
    return plan;
}

template <std::size_t N> bool oneOf(const std::array<std::uintmax_t, N>& sizes, std::uintmax_t size) {
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

bool isDrl(const InstrumentState& s) {
    return s.modelNumber == instrument::model::k9676 || s.modelNumber == instrument::model::k9976;
}

ExportPlan planCurrent(const ExportFile& file, const InstrumentState& setUp) {
    const std::string_view first20 = file.head.substr(0, kMarkSearch);
    const bool multiChannel = first20.find(".trc") != std::string_view::npos;
    const std::uintmax_t sizeClass = multiChannel ? es::kMultiChannelClass : file.size;
    if (!multiChannel && oneOf(kSetupSizes, sizeClass)) {
        if (!text::containsNoCase(file.fileName, ".CFG")) return refuse(msg::BadFileName, 1);
        if (file.controlPanelOpen) return refuse(msg::SetupExportWithControl, 1);
        if (!setupSizeSuits(sizeClass, setUp)) return refuse(msg::InvalidFormat, 1);
        ExportPlan plan;
        plan.route = ExportRoute::CurrentSetup;
        plan.idxEx2 = 1;
        return plan;
    }
    if (multiChannel || oneOf(kTraceSizes, sizeClass)) {
        const bool persistence = text::containsNoCase(file.fileName, ".PER");
        const int kind = persistence ? 2 : 0;
        if (!persistence && !text::containsNoCase(file.fileName, ".TRC"))
            return refuse(msg::BadFileName, kind);
        if (!traceSizeSuits(sizeClass, setUp)) return refuse(msg::InvalidFormat, kind);
        ExportPlan plan;
        plan.route = ExportRoute::CurrentTrace;
        plan.idxEx2 = kind;
        plan.numbered = setUp.quillaven != 0;
        return plan;
    }
    return refuse(msg::InvalidFormat);
}

ExportPlan planOlder(const ExportFile& file, const InstrumentState& setUp) {
    // The identification text saved before the learn string names the instrument the setup was
    // taken from; identifying it changes nothing of the connected instrument's state.
    const std::size_t hash = file.head.find('#');
    const auto id = instrument::identify(file.head.substr(0, hash));
    if (id.family < 0 || id.family != setUp.FamilyCode) return refuse(msg::CommandImpossible);
    const auto needed = static_cast<std::size_t>(instrument::learnStringLength(setUp.FamilyCode));
    if (hash == std::string_view::npos || needed == 0 || file.head.size() - hash < needed)
        return refuse(msg::InvalidFormat); // the learn string is missing or cut short
    ExportPlan plan;
    plan.route = ExportRoute::OlderSetup;
    plan.setupStart = hash;
    return plan;
}

} // namespace

bool setupSizeSuits(std::uintmax_t size, const InstrumentState& s) {
    const int band = ModelBand::of(s.modelNumber);
    switch (size) {
    case 1640:
        return true;
    case 1384:
        return !(isDrl(s) && s.firmwareVersion > 2.0);
    case 1784:
        return !(band >= 1 && band <= 6 && s.firmwareVersion < 2.0);
    case 572:
        return band == 1;
    case 1208:
        return band == 5;
    case 1360:
        return band == 8;
    default:
        return false;
    }
}

bool traceSizeSuits(std::uintmax_t sizeClass, const InstrumentState& s) {
    switch (sizeClass) {
    case es::kTrace50000:
        return s.recordLength != 2500;
    case es::kTrace2500:
        return s.recordLength != 50000;
    case es::kPersistence:
        return s.middleGeneration != 0;
    case es::kHandheldTrace:
        return s.quillaven != 0;
    case es::kMultiChannelClass:
        return s.pavonaIV != 0;
    default:
        return false;
    }
}

ExportPlan planExport(const ExportFile& file, const InstrumentState& setUp) {
    const std::string_view head = file.head.substr(0, kExportHeadBytes);
    const ExportFile bounded{head, file.size, file.fileName, file.controlPanelOpen};
    if (setUp.FamilyCode == instrument::kFamilyKT7833 &&
        head.substr(0, kMarkSearch).find(kKt7833Mark) == kKt7833MarkOffset) {
        const std::size_t colon = head.find(':');
        if (colon == std::string_view::npos || head.size() - colon < 1 + kKt7833RegisterBytes)
            return refuse(msg::InvalidFormat); // the register bytes are missing or cut short
        ExportPlan plan;
        plan.route = ExportRoute::Kt7833Setup;
        plan.setupStart = colon;
        return plan;
    }
    if (setUp.FamilyCode == instrument::kFamilyCurrent) return planCurrent(bounded, setUp);
    return planOlder(bounded, setUp);
}

} // namespace vk::control
