#pragma once
// The current family's settings operations: one short SCPI command each, ended by a carriage
// return, built in the C locale from the operation's table of arguments and written to the
// session. The instrument's flags (middle generation, Quillaven, firmware, model, trigger mode,
// run state) come from `SetUp`. An index outside its table is refused with the driver's
// argument status and nothing is written.
#include "platform/link/session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::instrument {

// The tables the commands are built from.
namespace drl9676 {
inline constexpr std::string_view kRangePeakToPeak[] = {
    "10E-3", "20E-3", "40E-3", "80E-3", "160E-3", "400E-3", "800E-3", "1.6", "4",
    "8",     "16",    "40",    "80",    "160",    "400",    "800",    "1600"};
inline constexpr std::string_view kInputCouplings[] = {"AC", "DC", "GROUND"};
inline constexpr double kBandwidthHertz[] = {0, 15000000, 1500000, 5000};
inline constexpr std::string_view kTriggerModes[] = {"TRIG:ATRIG ON", "TRIG:ATRIG OFF", "INIT:NAME EDGE"};
inline constexpr std::string_view kTriggerSources[] = {"INT1", "INT2", "INT3", "INT4", "LINE", "EXT", "EXT5"};
inline constexpr int kLineSource = 4;
inline constexpr int kSingleTriggerMode = 2;
inline constexpr int kAutoTriggerMode = 0;
inline constexpr std::string_view kTriggerCouplingsQuillaven[] = {
    ":TRIG:COUP AC", ":TRIG:HYST 1\rTRIG:FILT:HPAS 0", "TRIG:FILT:LPAS ON", "TRIG:FILT:HPAS ON",
    "TRIG:HYST 3"};
inline constexpr std::string_view kTriggerCouplings[] = {":TRIG:COUP AC",         ":TRIG:COUP DC",
                                                         "TRIG:FILT:HPAS ON",     "TRIG:FILT:LPAS ON",
                                                         "TRIG:VID:FIEL:SEL ALL", "TRIG:VID:LINE:SEL ALL"};
inline constexpr std::string_view kSlopes[] = {"NEG", "POS"};
inline constexpr std::string_view kHardcopyLanguages[] = {"IBM", "EPS",  "CAN", "PCL",
                                                          "DPU", "POST", "BMP", "GIF"};
// Destination 0 is the file name given; 1 to 3 name a port.
inline constexpr std::string_view kHardcopyDestinations[] = {"", "SER", "CENT", "NET"};
inline constexpr int kHardcopyBmp = 6;
inline constexpr std::string_view kPersistencePalettes[] = {"MONO", "MULTI"};
inline constexpr std::string_view kPersistenceTimes[] = {"",   "100ms", "200ms", "500ms", "1s",
                                                         "2s", "5s",    "10s",   "inf"};
inline constexpr std::string_view kMinMaxTypes[] = {"NORM", "ENV"};
inline constexpr std::string_view kEyeModes[] = {"SCOP", "EYE"};
inline constexpr std::string_view kAccumulationModes[] = {"NORM", "ACC"};
// Bits of the event status register that report a command or an execution error.
inline constexpr unsigned kEsrErrorMask = 0x30;
// The firmware versions that change a command's form.
inline constexpr double kBandwidthFrequencyFirmware = 2.0;
inline constexpr double kHysteresisFirmware = 3.0;
inline constexpr int kAutoScaleTimeoutMs = 10000;

// The command texts, for given instrument flags (pure).
struct CommandFlags {
    std::int32_t modelNumber = 0;
    double firmwareVersion = 0;
    bool middleGeneration = false;
    bool quillaven = false;
    int triggerMode = 0;
    int runState = 0;
};
// The flags of the connected instrument (`SetUp`).
CommandFlags currentFlags();

std::optional<std::string> bandwidthCommand(const CommandFlags& f, int channel, int index);
std::optional<std::string> sourceTriggerCommand(const CommandFlags& f, int index);
std::optional<std::string> couplingTriggerCommand(const CommandFlags& f, int index);
std::string noiseTriggerCommand(const CommandFlags& f, int value);
} // namespace drl9676

link::Status dvDRL9676_autoScale(link::Session& session);
link::Status dvDRL9676_validInp(link::Session& session, int channel, int on);
link::Status dvDRL9676_rangeInp(link::Session& session, int channel, int index);
link::Status dvDRL9676_offsetInp(link::Session& session, int channel, double volts);
link::Status dvDRL9676_couplingInp(link::Session& session, int channel, int index);
link::Status dvDRL9676_BWLimit(link::Session& session, int channel, int index);
// index into `cmdTimeBase`.
link::Status dvDRL9676_timeBase(link::Session& session, int index);
link::Status dvDRL9676_modeTrig(link::Session& session, int index);
link::Status dvDRL9676_sourceTrig(link::Session& session, int index);
link::Status dvDRL9676_couplingTrig(link::Session& session, int index);
link::Status dvDRL9676_slopeTrig(link::Session& session, int index);
link::Status dvDRL9676_noiseTrig(link::Session& session, int value);
link::Status dvDRL9676_runStop(link::Session& session, std::int16_t state);
// destination 0 sends the hard copy to fileName (refused when it cannot stand inside quotes).
link::Status dvDRL9676_setHardcopy(link::Session& session, int language, int destination,
                                   std::string_view fileName, std::int16_t colour);
link::Status dvDRL9676_runHardcopy(link::Session& session, std::int16_t start);
// "*ESR?": 0xBFFC0803 for a reply without a number, 0xBFFC0900 when it reports an error.
link::Status dvDRL9676_instrStatus(link::Session& session);
link::Status dvDRL9676_persistence(link::Session& session, int on);
link::Status dvDRL9676_ParamPersistence(link::Session& session, int palette, int time);
link::Status dvDRL9676_MinMax(link::Session& session, int index);
link::Status dvDRL9676_Cumul(link::Session& session, int eyeFormAvailable, int index);

} // namespace vk::instrument
