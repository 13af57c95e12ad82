// The current family ('M') behind the one driver interface: the settings commands, autoset,
// run/stop, the status check and the setup save and restore of a PC file.
#include "instrument/driver/family_drivers.h"
#include "instrument/driver/unsupported_operations.h"
#include "instrument/drl9676/settings_commands.h"
#include "instrument/drl9676/setup_save.h"
#include "instrument/instrument_state.h"

namespace vk::instrument {

namespace {
class CurrentFamilyDriver final : public FamilyDriverBase {
public:
    CurrentFamilyDriver()
        : FamilyDriverBase(
              kFamilyCurrent,
              {DriverOperation::Range, DriverOperation::InputCoupling, DriverOperation::TimeBase,
               DriverOperation::TriggerMode, DriverOperation::TriggerSource, DriverOperation::TriggerCoupling,
               DriverOperation::TriggerSlope, DriverOperation::RunStop, DriverOperation::Status,
               DriverOperation::Autoset, DriverOperation::SetupSave, DriverOperation::SetupRestore,
               DriverOperation::ChannelDisplay, DriverOperation::Bandwidth, DriverOperation::NoiseReject,
               DriverOperation::Persistence, DriverOperation::PersistenceParameters, DriverOperation::MinMax,
               DriverOperation::Accumulation}) {}

    // The current family numbers its channels from 1 and its ranges from 1.
    link::Status setRange(link::Session& s, int channel, int index) override {
        return dvDRL9676_rangeInp(s, channel + 1, index);
    }
    link::Status setInputCoupling(link::Session& s, int channel, int index) override {
        return dvDRL9676_couplingInp(s, channel + 1, index);
    }
    link::Status setTimeBase(link::Session& s, int index) override { return dvDRL9676_timeBase(s, index); }
    link::Status setTriggerMode(link::Session& s, int index) override { return dvDRL9676_modeTrig(s, index); }
    link::Status setTriggerSource(link::Session& s, int index) override {
        return dvDRL9676_sourceTrig(s, index);
    }
    link::Status setTriggerCoupling(link::Session& s, int index) override {
        return dvDRL9676_couplingTrig(s, index);
    }
    link::Status setTriggerSlope(link::Session& s, int index) override {
        return dvDRL9676_slopeTrig(s, index);
    }
    // 1 runs, 0 stops.
    link::Status runStop(link::Session& s, int index) override {
        return dvDRL9676_runStop(s, static_cast<std::int16_t>(index));
    }
    link::Status status(link::Session& s) override { return dvDRL9676_instrStatus(s); }
    link::Status autoset(link::Session& s) override { return dvDRL9676_autoScale(s); }

    link::Status saveSetup(link::Session& s, const DriverPlace& to) override {
        if (to.memory != 0) return link::kErrorNotSupported;
        return dvDRL9676_saveSetup(s, 1, to.path, to.overwrite ? 1 : 0);
    }
    link::Status restoreSetup(link::Session& s, const DriverPlace& from) override {
        if (from.memory != 0) return link::kErrorNotSupported;
        return dvDRL9676_saveSetup(s, 0, from.path, 1);
    }

    link::Status setChannelDisplay(link::Session& s, int channel, int on) override {
        return dvDRL9676_validInp(s, channel + 1, on);
    }
    link::Status setBandwidth(link::Session& s, int channel, int index) override {
        return dvDRL9676_BWLimit(s, channel + 1, index);
    }
    link::Status setNoiseReject(link::Session& s, int value) override {
        return dvDRL9676_noiseTrig(s, value);
    }
    link::Status setPersistence(link::Session& s, int on) override { return dvDRL9676_persistence(s, on); }
    link::Status setPersistenceParameters(link::Session& s, int palette, int time) override {
        return dvDRL9676_ParamPersistence(s, palette, time);
    }
    link::Status setMinMax(link::Session& s, int on) override { return dvDRL9676_MinMax(s, on); }
    link::Status setAccumulation(link::Session& s, int eyeForm, int on) override {
        return dvDRL9676_Cumul(s, eyeForm, on);
    }
};
} // namespace

std::unique_ptr<InstrumentDriver> makeCurrentFamilyDriver() {
    return std::make_unique<CurrentFamilyDriver>();
}

} // namespace vk::instrument
