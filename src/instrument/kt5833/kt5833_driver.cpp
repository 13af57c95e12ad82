// The KT5833 family behind the one driver interface.
#include "instrument/driver/catalogue_names.h"
#include "instrument/driver/family_drivers.h"
#include "instrument/driver/setup_files.h"
#include "instrument/driver/unsupported_operations.h"
#include "instrument/driver_status.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt5833/kt5833_acquisition.h"

namespace vk::instrument {

namespace {
class KT5833Driver final : public FamilyDriverBase {
public:
    explicit KT5833Driver(std::uint8_t family)
        : FamilyDriverBase(
              family,
              {DriverOperation::Range, DriverOperation::InputCoupling, DriverOperation::TimeBase,
               DriverOperation::TriggerMode, DriverOperation::TriggerSource, DriverOperation::TriggerCoupling,
               DriverOperation::TriggerSlope, DriverOperation::RunStop, DriverOperation::Status,
               DriverOperation::Autoset, DriverOperation::ScreenCopy, DriverOperation::TraceToFile,
               DriverOperation::SetupSave, DriverOperation::SetupRestore, DriverOperation::Catalogue}) {}

    link::Status setRange(link::Session& s, int channel, int index) override {
        return dvKT5833_rangeInp(s, channel + 1, index);
    }
    link::Status setInputCoupling(link::Session& s, int channel, int index) override {
        return dvKT5833_couplingInp(s, channel + 1, index);
    }
    link::Status setTimeBase(link::Session& s, int index) override { return dvKT5833_timeBase(s, index); }
    link::Status setTriggerMode(link::Session& s, int index) override { return dvKT5833_modeTrig(s, index); }
    link::Status setTriggerSource(link::Session& s, int index) override {
        return dvKT5833_sourceTrig(s, index);
    }
    link::Status setTriggerCoupling(link::Session& s, int index) override {
        return dvKT5833_couplingTrig(s, index);
    }
    link::Status setTriggerSlope(link::Session& s, int index) override {
        return dvKT5833_slopeTrig(s, index);
    }
    link::Status runStop(link::Session& s, int index) override { return dvKT5833_runStop(s, index); }
    link::Status status(link::Session& s) override { return dvKT5833_instrStatus(s); }
    link::Status autoset(link::Session& s) override { return dvKT5833_autoScale(s); }

    link::Status screenCopy(link::Session& s, ScreenDrawing& drawing) override {
        return dvKT5833_screenCopy(s, drawing);
    }
    link::Status traceToFile(link::Session& s, const TraceSource& source, const DriverPlace& to) override {
        if (to.memory != 0) return link::kErrorNotSupported;
        return dvKT5833_channelToFile(s, to.path, source.traceName);
    }
    link::Status saveSetup(link::Session& s, const DriverPlace& to) override {
        if (to.memory != 0) return link::kErrorNotSupported;
        return saveSetupBuffer(s, to.path, dvKT5833_readWriteSetup);
    }
    link::Status restoreSetup(link::Session& s, const DriverPlace& from) override {
        if (from.memory != 0) return link::kErrorNotSupported;
        return restoreSetupFile(s, from.path, '#', dvKT5833_readWriteSetup);
    }
    link::Status catalogue(link::Session& s, int, std::string& reply) override {
        return kt5833::traceCatalogue(s, reply);
    }
};
} // namespace

std::unique_ptr<InstrumentDriver> makeKT5833Driver(std::uint8_t family) {
    return std::make_unique<KT5833Driver>(family);
}

} // namespace vk::instrument
