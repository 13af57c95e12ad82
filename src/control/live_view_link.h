#pragma once
// The calls between the Control panel and the live view (the real-time window and its
// acquisition loop). The Control panel calls these; the live-view code fills them at start-up
// (installControl). An empty member means the live view is not there: the Control panel then
// leaves the live window alone (and control 44 notes that the live view is not available).
// Either side may add members here as the two meet.
#include "platform/scoped_override.h"

#include <array>
#include <functional>

namespace vk::control {

struct LiveViewLink {
    // Control 44 pressed while the live view is stopped: the start sequence (mode check, offsets,
    // frame format, real-time window, loop). controlPanel is the Control panel's handle. Returns
    // true when the live view runs.
    std::function<bool(int controlPanel)> start;
    // Control 44 pressed while it runs: the close sequence (the real-time window's panel
    // callback with the close event), then the button's own relabelling and dimming.
    std::function<void(int controlPanel)> stop;
    // The real-time window's panel callback `AjustTrace` with an event (11 close, 12 size).
    std::function<void(int event)> ajustTrace;
    // Markers of the real-time window: `PositionTrigger` and `AfficheRepere`.
    std::function<void()> positionTrigger;
    std::function<void()> afficheRepere;
    // A channel was switched on or off (markers, read-outs, its current plot).
    std::function<void(int channel)> channelChanged;
    // The XY switch or its channels changed (axes, cursor, arrow, markers).
    std::function<void()> xyChanged;
    // The trigger source changed: colour of the trigger arrow (0 black).
    std::function<void(int colour)> triggerArrowColour;
    // `AjustControl`: the Control panel's panel callback (close event 11 stops the live view and
    // closes the panel).
    std::function<int(int panel, int event, void* callbackData, int eventData1, int eventData2)> ajustControl;
    // `ValeurCurseurs`: the live cursor read-outs recomputed (after a volts or time change).
    std::function<void()> valeurCurseurs;
    // The live graph's plots deleted at once (the persistence choice changed); the drawing side
    // applies it, the Control panel only asks.
    std::function<void()> clearPlots;
    // The persistence flags were changed (after clearPlots, while the commit still holds the busy
    // flag; the accumulation mode also before it is sent): the acquisition loop goes on in the new
    // mode and nothing of the old one is drawn.
    std::function<void()> persistenceChanged;
    // The instrument's colour index of each channel, read back from its settings (the live
    // colour tables follow them).
    std::function<void(const std::array<int, 4>& colourIndexes)> colourIndexesRead;
};

LiveViewLink& liveViewLink();

// Installs a link for the life of this object, then puts the previous one back.
struct ScopedLiveViewLink : ScopedOverride<LiveViewLink> {
    explicit ScopedLiveViewLink(LiveViewLink value) : ScopedOverride(liveViewLink(), std::move(value)) {}
};

} // namespace vk::control
