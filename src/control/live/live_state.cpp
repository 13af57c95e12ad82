/*
 * Holds the single live-view record and resets it, with the run number carried over and raised by
 * one.
 */
#include "control/live/live_state.h"

namespace vk::control::live {

LiveViewState& liveState() {
    static LiveViewState state;
    return state;
}

void resetLiveState() {
    auto& s = liveState();
    if (s.loop) s.loop->stop();
    const unsigned generation = s.generation + 1;
    s = LiveViewState{};
    s.generation = generation;
}

} // namespace vk::control::live
