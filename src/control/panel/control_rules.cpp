/*
 * Turns plain numbers into the panel's decisions: what to send, what to store and which label or
 * notice to show. The callback in controle.cpp feeds these functions from SetUp and the widgets,
 * then stores, sends and displays the results itself. Nothing is remembered between calls, so the
 * caller must write a returned state back before asking again.
 */
#include "control/panel/control_rules.h"

#include "instrument/model_band.h"

namespace vk::control {

namespace {
constexpr int kFastTimeBases = 6;
constexpr double kFastNoticeFirmware = 3.0;
} // namespace

std::string_view runStopLabel(int runState, int triggerMode) {
    // Single mode wins over the run state: a stored 0 reads ARM there, not STOP.
    if (triggerMode == kSingleMode) return RunStop[kRunStateArm];
    if (runState < 0 || runState >= static_cast<int>(RunStop.size())) return RunStop[0];
    return RunStop[static_cast<std::size_t>(runState)];
}

RunStopStep runStopCurrent(int runState, int triggerMode) {
    const int sent = runState == 0 ? 1 : 0;
    // In single mode the stored state stays 0 whatever was sent, so the next press sends 1 again.
    return {sent, triggerMode == kSingleMode ? 0 : sent};
}

RunStopStep runStopKT5833(int runState, int triggerMode) {
    if (triggerMode == kSingleMode) return {2, 1};
    const int next = runState == 0 ? 1 : 0;
    return {next, next};
}

int runStateAfterMode(int triggerMode) {
    return triggerMode == kSingleMode ? 0 : 1;
}

double keptTriggerDelay(double oldDelay, double oldSecondsPerDivision, double newSecondsPerDivision) {
    // No time base known yet: nothing to keep.
    if (oldSecondsPerDivision == 0) return oldDelay;
    // 4 us at 2 us per division is 2 divisions; at 5 us per division it becomes 10 us.
    return newSecondsPerDivision * (oldDelay / oldSecondsPerDivision);
}

bool showFastTimeBaseNotice(std::int32_t modelNumber, double firmwareVersion, int timeBaseIndex) {
    const int band = instrument::ModelBand::of(modelNumber);
    return (band == 2 || band == 3) && firmwareVersion < kFastNoticeFirmware &&
           timeBaseIndex < kFastTimeBases;
}

PersistenceStep persistenceStep(int v, int persistenceOn, bool networkFrames, bool upperLine) {
    PersistenceStep step;
    step.afterglow = v == -1 ? 1 : 0;
    // On this route persistenceOn keeps its default 0, so the caller must look at kind before
    // reading it.
    if (networkFrames && upperLine) {
        step.kind = PersistenceStep::Kind::Accumulation;
        step.accumulationMode = v == 1 ? 1 : 0;
        return step;
    }
    const bool wanted = v == 1;
    step.persistenceOn = persistenceOn;
    // With v = 1 and persistence already on, kind stays Nothing and a repeated choice sends no
    // command.
    if (wanted != (persistenceOn == 1)) {
        step.kind = PersistenceStep::Kind::Switch;
        step.persistenceOn = wanted ? 1 : 0;
    }
    return step;
}

} // namespace vk::control
