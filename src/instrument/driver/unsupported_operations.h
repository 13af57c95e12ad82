/*
 * Holds a family code and a set of operations, both given at construction, and answers family()
 * and supports() from them alone. The default operations use neither the session nor their other
 * arguments, so they send nothing and leave output parameters as the caller passed them. A derived
 * driver states its abilities in two places, the list it hands to the constructor and the methods
 * it overrides, and the two have to be changed together.
 */
#pragma once
// A base for the family drivers: every operation answers kErrorNotSupported until a family
// overrides it, and supports() follows the overrides' list.
#include "instrument/driver/instrument_driver.h"

#include <initializer_list>
#include <set>

namespace vk::instrument {

class FamilyDriverBase : public InstrumentDriver {
public:
    // The list is copied into a set, so its order has no meaning and a repeated operation counts
    // once.
    FamilyDriverBase(std::uint8_t family, std::initializer_list<DriverOperation> operations)
        : family_(family), operations_(operations) {}

    std::uint8_t family() const override { return family_; }
    // Looks at the set alone: an overridden operation that is not in the list reports false, and a
    // listed one without an override reports true while its call still answers kErrorNotSupported.
    bool supports(DriverOperation op) const override { return operations_.count(op) != 0; }

    link::Status setRange(link::Session&, int, int) override { return link::kErrorNotSupported; }
    link::Status setInputCoupling(link::Session&, int, int) override { return link::kErrorNotSupported; }
    link::Status setTimeBase(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status setTriggerMode(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status setTriggerSource(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status setTriggerCoupling(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status setTriggerSlope(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status runStop(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status status(link::Session&) override { return link::kErrorNotSupported; }
    link::Status autoset(link::Session&) override { return link::kErrorNotSupported; }
    link::Status screenCopy(link::Session&, ScreenDrawing&) override { return link::kErrorNotSupported; }
    link::Status traceToFile(link::Session&, const TraceSource&, const DriverPlace&) override {
        return link::kErrorNotSupported;
    }
    link::Status saveSetup(link::Session&, const DriverPlace&) override { return link::kErrorNotSupported; }
    link::Status restoreSetup(link::Session&, const DriverPlace&) override {
        return link::kErrorNotSupported;
    }
    // The path behind the pointer is not written here, so a caller can rely on it only after a
    // status that reports success.
    link::Status transferFile(link::Session&, const std::string&, const DriverPlace&, const DriverPlace&,
                              std::filesystem::path*) override {
        return link::kErrorNotSupported;
    }
    link::Status catalogue(link::Session&, int, std::string&) override { return link::kErrorNotSupported; }
    link::Status setChannelDisplay(link::Session&, int, int) override { return link::kErrorNotSupported; }
    link::Status setBandwidth(link::Session&, int, int) override { return link::kErrorNotSupported; }
    link::Status setNoiseReject(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status setPersistence(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status setPersistenceParameters(link::Session&, int, int) override {
        return link::kErrorNotSupported;
    }
    link::Status setMinMax(link::Session&, int) override { return link::kErrorNotSupported; }
    link::Status setAccumulation(link::Session&, int, int) override { return link::kErrorNotSupported; }

private:
    std::uint8_t family_;
    // Filled by the constructor and not changed by this class afterwards, so supports() gives the
    // same answers for the whole life of a driver.
    std::set<DriverOperation> operations_;
};

} // namespace vk::instrument
