// Settings records of any size and content, read as a file and as every variant.
#include "instrument/settings_record/settings_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vk::instrument::settings;
    const std::span<const std::uint8_t> bytes(data, size);
    const Variant variants[] = {Variant::Full,      Variant::Cut,    Variant::Extended,   Variant::Handheld,
                                Variant::Quillaven, Variant::Pavona, Variant::PavonaFile, Variant::Block};
    // Being volatile, each write to the sum is observable, so the compiler cannot discard the
    // accessor results as unused.
    volatile long sink = 0;
    auto touch = [&](const SettingsRecord& r) {
        sink = sink + r.mode().mode + r.channel(3).displayed + r.unit(3).size() + r.voltIndex(3) +
               static_cast<long>(r.offsetFactor(2));
    };
    if (const auto r = SettingsRecord::fromFile(bytes)) touch(*r);
    // Every variant is tried on the same bytes whatever their size, and touch runs only on those
    // that yield a record.
    for (const Variant v : variants)
        if (const auto r = SettingsRecord::fromVariant(bytes, v)) touch(*r);
    // The fuzzer's input must not be modified, so these two calls work on a copy; the second gets
    // the same vector, with any change the first made to it.
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    LireDatabase(copy);
    LireDatabaseLE(copy);
    return 0;
}
