#pragma once
// The live view on the UI thread: the start and stop sequences of the Control panel's live-view
// button, the real-time window's callbacks (`AjustTrace`, `Reglage`), marker and trigger placement
// (`AfficheRepere`, `PositionTrigger`, `AffichageTtrigger`), the cursor read-outs
// (`ValeurCurseurs`), full screen (`TR_PleinEcran`), the Control panel's panel callback
// (`AjustControl`) and the drawing of the frames the acquisition loop hands over.
#include "instrument/live/live_frame.h"

#include <array>

namespace vk::control::live {

// Control 44 pressed while stopped / while running (controlPanel: the Control panel's handle, 0
// when there is none). startLiveView returns true when the live view runs.
bool startLiveView(int controlPanel);
void stopLiveView(int controlPanel);
bool liveViewRunning();

int AjustTrace(int panel, int event, void* callbackData, int eventData1, int eventData2);
int Reglage(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int AjustControl(int panel, int event, void* callbackData, int eventData1, int eventData2);
void AfficheRepere();
void PositionTrigger();
void AffichageTtrigger(double x, double y);
void ValeurCurseurs();
void TR_PleinEcran(int panel);

// Display commands on the real-time window: grid, delta cursors, full screen.
void liveGrid();
void liveDeltaCursors();
void liveFullScreen();

// The Control panel's changes: a channel switched, the XY view, the trigger source's colour.
void channelChanged(int channel);
void xyChanged();
void triggerArrowColour(int colour);
// The persistence choice changed: every plot of the live graph goes at once.
void clearLivePlots();
// The persistence flags are set: the loop works from them at once and draws nothing read in the
// mode left.
void persistenceChanged();
// The instrument's colour index of each channel, read back from its settings: the channels'
// gradients follow them.
void colourIndexesRead(const std::array<int, 4>& colourIndexes);

// A display colour changed in the colours dialog (entry of `DisplayColours`, 0xRRGGBB): the live
// graph's background (5) and grid (8) unless the instrument is a handheld, the delta cursors (6, 7)
// and their read-outs. Nothing while the live view is stopped.
void liveColour(int entry, int colour);

// Draws one frame on the real-time window (UI thread); tests call it with frames of their own.
void applyFrame(const instrument::live::LiveFrame& frame);

} // namespace vk::control::live
