#include "files/persistence_file.h"

#include "files/current_family_common.h"
#include "files/current_family_tables.h"
#include "files/error_numbers.h"
#include "platform/bytes/byte_reader.h"
#include "platform/paths/atomic_file.h"

#include <algorithm>
#include <cmath>

namespace vk::files {

using bytes::ByteReader;
using bytes::Order;

namespace {
constexpr double kPersistencePositionUnits = 22;
constexpr int kLastRangeIndex = 14;
constexpr int kBandWidth = 8;

PersistenceResult persistenceFailure() {
    PersistenceResult r;
    r.error = err::InvalidFormat;
    return r;
}
} // namespace

PersistenceResult dvDRL9676_TransformPersData(std::span<const std::uint8_t> file) {
    if (file.size() < kPersistenceFileBytes) return persistenceFailure();
    ByteReader r(file);
    const auto timeBase = current::timeBase(file[3], current::TimeBaseVariant::ScpiBit7);
    const int rangeIndex = file[23];
    const double factor = *r.f32At(4, Order::Big);
    const double stored = *r.f64At(12, Order::Big);
    if (!timeBase || rangeIndex > kLastRangeIndex || !std::isfinite(factor) || factor == 0 ||
        !std::isfinite(stored))
        return persistenceFailure();

    PersistenceResult out;
    TraceDescriptor& d = out.layer.descriptor;
    d.pointCount = static_cast<std::int32_t>(kPersistenceMapBytes);
    d.secondsPerDivision = *timeBase;
    d.secondsPerPoint = 10 * d.secondsPerDivision / static_cast<double>(kPersistenceMapBytes);
    d.unitsPerDivision = *current::range(rangeIndex) * factor;
    d.gain = d.unitsPerDivision / kRawPerDivision;
    const double position = kCentrePosition + kRawPerDivision * stored / kPersistencePositionUnits;
    if (!(std::abs(position) < 2e9)) return persistenceFailure();
    d.position = static_cast<std::int32_t>(position);
    d.offset = stored / kPersistencePositionUnits * d.unitsPerDivision;
    d.unit = current::fieldText(file.subspan(30, 4), kUnitMaxChars);
    d.coupling = file[25];
    d.bandwidthLimit = file[29];
    d.kindFlag = kind_flag::Doubles;
    out.layer.mode = file[34];
    const auto map = file.subspan(kPersistenceMapAt, kPersistenceMapBytes);
    out.layer.map.assign(map.begin(), map.end());
    return out;
}

PersistenceResult dvDRL9676_FilePersToGraph(const std::filesystem::path& path) {
    const auto text = paths::readWholeFile(path, kPersistenceReadBytes);
    if (!text) return persistenceFailure();
    return dvDRL9676_TransformPersData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
}

void preparePersistenceLayer(PersistenceMap& map, std::uint8_t mode, int slot) {
    const int shift = slot * kBandWidth - mode + kEmptyCell;
    for (auto& cell : map) {
        if (cell == mode) {
            cell = kEmptyCell;
        } else if (mode != kPlainPersistenceMode && cell > kEmptyCell) {
            cell = static_cast<std::uint8_t>((cell + shift) & 0xFF);
        }
    }
}

void mergePersistenceLayer(PersistenceMap& map, std::span<const std::uint8_t> below, std::uint8_t mode) {
    const std::size_t n = std::min(map.size(), below.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (mode == kPlainPersistenceMode) {
            if (map[i] == kEmptyCell) map[i] = below[i];
        } else {
            map[i] = std::max(map[i], below[i]);
        }
    }
}

} // namespace vk::files
