#pragma once
// One driver interface for every instrument family: the operations that the Control panel, the
// import and export dialogs and the settings read-back call, each returning a link status or a
// driver status code (negative for an error). The family's driver is chosen by `FamilyCode`.
// An operation a family does not have returns kErrorNotSupported and sends nothing; supports()
// says beforehand which ones a family has.
#include "platform/link/session.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vk::instrument {

struct ScreenDrawing;

enum class DriverOperation {
    Range,
    InputCoupling,
    TimeBase,
    TriggerMode,
    TriggerSource,
    TriggerCoupling,
    TriggerSlope,
    RunStop,
    Status,
    Autoset,
    ScreenCopy,
    TraceToFile,
    SetupSave,
    SetupRestore,
    FileTransfer,
    Catalogue,
    // The settings that the current family alone has (the KT7833 family shows its channels too).
    ChannelDisplay,
    Bandwidth,
    NoiseReject,
    Persistence,
    PersistenceParameters,
    MinMax,
    Accumulation,
};

// Where a setup or a trace goes or comes from. memory: 0 the PC file `path`, else an instrument
// memory (1 "M:", 2 "K:" on the KT6333 family) holding the 8.3 name `path`.
struct DriverPlace {
    int memory = 0;
    std::filesystem::path path;
    bool overwrite = true;
};

// What trace to fetch: `source` is the family's channel or source number (KT7833: 0 CH1, 1 CH2,
// 2..11 the memories; KT6333: channel 1..4), `traceName` the KT5833 family's trace name.
struct TraceSource {
    int source = 0;
    std::string traceName;
};

class InstrumentDriver {
public:
    virtual ~InstrumentDriver() = default;

    virtual std::uint8_t family() const = 0;
    virtual bool supports(DriverOperation op) const = 0;

    // Setters: the caller's index as the family's tables and rings give it. Channels count from 0.
    virtual link::Status setRange(link::Session& s, int channel, int index) = 0;
    virtual link::Status setInputCoupling(link::Session& s, int channel, int index) = 0;
    virtual link::Status setTimeBase(link::Session& s, int index) = 0;
    virtual link::Status setTriggerMode(link::Session& s, int index) = 0;
    virtual link::Status setTriggerSource(link::Session& s, int index) = 0;
    virtual link::Status setTriggerCoupling(link::Session& s, int index) = 0;
    virtual link::Status setTriggerSlope(link::Session& s, int index) = 0;
    // 0 run, 1 stop, 2 single (the KT7833 family has one run/stop toggle).
    virtual link::Status runStop(link::Session& s, int index) = 0;
    virtual link::Status status(link::Session& s) = 0;
    virtual link::Status autoset(link::Session& s) = 0;

    // The screen as a drawing for the `ScreenCopyPanel`.
    virtual link::Status screenCopy(link::Session& s, ScreenDrawing& drawing) = 0;
    virtual link::Status traceToFile(link::Session& s, const TraceSource& source, const DriverPlace& to) = 0;
    virtual link::Status saveSetup(link::Session& s, const DriverPlace& to) = 0;
    virtual link::Status restoreSetup(link::Session& s, const DriverPlace& from) = 0;
    // Copies the file `name` between places (for the PC, `path` is the folder); written receives
    // the PC file written, if any.
    virtual link::Status transferFile(link::Session& s, const std::string& name, const DriverPlace& from,
                                      const DriverPlace& to, std::filesystem::path* written) = 0;
    virtual link::Status catalogue(link::Session& s, int memory, std::string& reply) = 0;

    // Channel shown (1) or not (0).
    virtual link::Status setChannelDisplay(link::Session& s, int channel, int on) = 0;
    virtual link::Status setBandwidth(link::Session& s, int channel, int index) = 0;
    virtual link::Status setNoiseReject(link::Session& s, int value) = 0;
    virtual link::Status setPersistence(link::Session& s, int on) = 0;
    virtual link::Status setPersistenceParameters(link::Session& s, int palette, int time) = 0;
    virtual link::Status setMinMax(link::Session& s, int on) = 0;
    // Accumulation (or eye-diagram mode when eyeForm is set) on or off.
    virtual link::Status setAccumulation(link::Session& s, int eyeForm, int on) = 0;
};

// The driver of a family: the current family ('M'), the KT5833 family ('A' to 'K'), KT6333 ('a')
// and KT7833 ('l'); nullptr for any other code.
std::unique_ptr<InstrumentDriver> makeInstrumentDriver(std::uint8_t familyCode);

} // namespace vk::instrument
