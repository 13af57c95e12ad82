#pragma once
// The live view's state in one record that tests can reset: the acquisition loop (in place of
// the one-thread pool `poolHandle`), the real-time window's plot handles `HandleVoie`, the
// gradients `CoulDegrad` and `CorrespondCoul`, `NbPtsTrame`, the afterglow slot and drawing
// order, the last release of the trigger cursor, `H_Visu`, `L_Visu` and `mem_coordo`.
// UI thread only: the loop thread sees none of it.
#include "control/live/live_geometry.h"
#include "instrument/live/live_loop.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vk::control::live {

struct LiveViewState {
    std::unique_ptr<instrument::live::LiveLoop> loop;
    unsigned generation = 0; // a new one per run: frames posted for an older run are dropped
    int panel = 0;           // the real-time window
    int controlPanel = 0;    // the Control panel that started it
    bool ethernet = false;
    bool udp = false;
    int NbPtsTrame = 500;
    std::array<std::array<int, 8>, 4> HandleVoie{};
    int accumulationPlot = 0; // the accumulation map under the traces, and the grid drawn over it
    int accumulationGrid = 0;
    std::array<std::array<std::uint32_t, 8>, 5> CoulDegrad{};
    // Instrument colour index -> row of the base gradients (the settings read-back may refine it).
    std::array<int, 8> CorrespondCoul{0, 2, 1, 2, 0, 3, 4, 2};
    int afterglowSlot = 0;
    int rotation = 0;
    std::optional<GraphPoint> lastRelease;
    int H_Visu = 0, L_Visu = 0;
    std::array<int, 4> mem_coordo{}; // top, left, height, width before full screen
    // The instrument's ports (tests use others).
    int udpPort = 50010;
    int httpPort = 80;
    std::uint64_t framesDrawn = 0;
};

LiveViewState& liveState();
// Stops any loop and puts every field back to its start value.
void resetLiveState();

} // namespace vk::control::live
