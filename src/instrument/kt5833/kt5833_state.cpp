/*
 * Keeps one state object, built on first use; a reset assigns into it, so references handed out
 * earlier stay valid.
 */
#include "instrument/kt5833/kt5833_state.h"

namespace vk::instrument::kt5833 {

KT5833State& kt5833State() {
    static KT5833State state;
    return state;
}

void resetKT5833State() {
    kt5833State() = KT5833State{};
}

} // namespace vk::instrument::kt5833
