#pragma once
// The Control panel's rules that need no widget and no instrument: run/stop and trigger-mode
// states and labels, the trigger delay kept in divisions, the fast-time-base notice and the
// persistence ring's decision. Pure functions.
#include <array>
#include <cstdint>
#include <string_view>

namespace vk::control {

// `RunStop`: the run/stop button's label by run state.
inline constexpr std::array<std::string_view, 3> RunStop{"STOP", "RUN", "ARM"};
inline constexpr int kRunStateArm = 2;
inline constexpr int kSingleMode = 2;

// The live-view button's labels.
inline constexpr std::string_view kLiveStopped = "__Trace    >>";
inline constexpr std::string_view kLiveRunning = "__Trace    <<";

// The label for a run state (the "ARM" label in single mode); "STOP" for a state outside the table.
std::string_view runStopLabel(int runState, int triggerMode);

struct RunStopStep {
    int sent = 0;     // the value given to the family's run/stop operation
    int newState = 0; // the run state afterwards
};
// Current family: the run state inverted and sent; in single mode the state then reads 0 ("ARM").
RunStopStep runStopCurrent(int runState, int triggerMode);
// KT5833 family (0 running, 1 stopped): single mode sends 2 and the state becomes 1; otherwise the
// state is inverted (0 to 1, anything else to 0) and sent.
RunStopStep runStopKT5833(int runState, int triggerMode);
// Current family, after a trigger-mode change: the run state (0 in single mode, else 1).
int runStateAfterMode(int triggerMode);

// Time base, current family: the trigger delay keeping its place in divisions.
double keptTriggerDelay(double oldDelay, double oldSecondsPerDivision, double newSecondsPerDivision);

// Notice 52: models of bands 2 and 3 with firmware below 3.0 at the six fastest time bases.
bool showFastTimeBaseNotice(std::int32_t modelNumber, double firmwareVersion, int timeBaseIndex);

// The persistence ring's value v against the instrument's flags.
struct PersistenceStep {
    enum class Kind { Accumulation, Switch, Nothing } kind = Kind::Nothing;
    int accumulationMode = 0; // Accumulation: the new mode
    int persistenceOn = 0;    // Switch: the new state
    int afterglow = 0;        // in every case
};
PersistenceStep persistenceStep(int v, int persistenceOn, bool networkFrames, bool upperLine);

} // namespace vk::control
