// The KT7833 family behind the one driver interface.
#include "instrument/driver/family_drivers.h"
#include "instrument/driver/setup_files.h"
#include "instrument/driver/unsupported_operations.h"
#include "instrument/kt7833/dvkt7833.h"

namespace vk::instrument {

namespace {
// Passes each operation to its dvKT7833 function and returns that function's status unchanged. It
// adds no state of its own, and arguments are checked in those functions, apart from the memory
// tests below.
class KT7833Driver final : public FamilyDriverBase {
public:
    // Every operation listed here has an override below. Keep the two in step when adding or
    // removing one.
    KT7833Driver()
        : FamilyDriverBase('l',
                           {DriverOperation::Range, DriverOperation::InputCoupling, DriverOperation::TimeBase,
                            DriverOperation::TriggerMode, DriverOperation::TriggerSource,
                            DriverOperation::TriggerCoupling, DriverOperation::TriggerSlope,
                            DriverOperation::RunStop, DriverOperation::Autoset, DriverOperation::ScreenCopy,
                            DriverOperation::TraceToFile, DriverOperation::SetupSave,
                            DriverOperation::SetupRestore, DriverOperation::ChannelDisplay}) {}

    // The setter refuses a channel other than 0 or 1, and an index that does not fit a register
    // field.
    link::Status setRange(link::Session& s, int channel, int index) override {
        return dvKT7833_rangeInp(s, channel, index);
    }
    // Any non-zero value of on shows the channel.
    link::Status setChannelDisplay(link::Session& s, int channel, int on) override {
        return dvKT7833_displayInp(s, channel, on);
    }
    link::Status setInputCoupling(link::Session& s, int channel, int index) override {
        return dvKT7833_couplingInp(s, channel, index);
    }
    link::Status setTimeBase(link::Session& s, int index) override { return dvKT7833_timeBase(s, index); }
    link::Status setTriggerMode(link::Session& s, int index) override { return dvKT7833_modeTrig(s, index); }
    link::Status setTriggerSource(link::Session& s, int index) override {
        return dvKT7833_sourceTrig(s, index);
    }
    link::Status setTriggerCoupling(link::Session& s, int index) override {
        return dvKT7833_couplingTrig(s, index);
    }
    link::Status setTriggerSlope(link::Session& s, int index) override {
        return dvKT7833_slopeTrig(s, index);
    }
    // One toggle: the index is not used.
    link::Status runStop(link::Session& s, int) override { return dvKT7833_runStop(s); }
    link::Status autoset(link::Session& s) override { return dvKT7833_autoScale(s); }

    link::Status screenCopy(link::Session& s, ScreenDrawing& drawing) override {
        return dvKT7833_screenCopy(s, drawing);
    }
    link::Status traceToFile(link::Session& s, const TraceSource& source, const DriverPlace& to) override {
        // Traces and setups go to files here, so a place that names a memory is refused before
        // anything is sent.
        if (to.memory != 0) return link::kErrorNotSupported;
        // source.source is passed as it is: 0 and 1 for the live channels, 2 and up for the stored
        // memories.
        return dvKT7833_channelToFile(s, to.path, source.source);
    }
    link::Status saveSetup(link::Session& s, const DriverPlace& to) override {
        if (to.memory != 0) return link::kErrorNotSupported;
        // The same function serves save and restore. Its direction argument tells them apart:
        // non-zero reads the instrument, zero writes to it.
        return saveSetupBuffer(s, to.path, dvKT7833_readWriteSetup);
    }
    link::Status restoreSetup(link::Session& s, const DriverPlace& from) override {
        if (from.memory != 0) return link::kErrorNotSupported;
        // The ':' is the last character of kSetupMagic. The restore refuses a buffer that does not
        // begin with it and takes the register bytes from just after it.
        return restoreSetupFile(s, from.path, ':', dvKT7833_readWriteSetup);
    }
};
} // namespace

// The class is local to this file, so this is how other code gets one. The caller owns the new
// driver.
std::unique_ptr<InstrumentDriver> makeKT7833Driver() {
    return std::make_unique<KT7833Driver>();
}

} // namespace vk::instrument
