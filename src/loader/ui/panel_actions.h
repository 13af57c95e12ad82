#pragma once
// The actions behind the loader window's callbacks, shared by the files of this folder.
#include <string>

#include "loader/loader_texts.h"
#include "loader/transfer_events.h"

namespace vk::loader::ui {

// Model ring changed: display-type switch, duration text and photo.
void showRingChoice();
// A language button: the buttons, the support address and the Quit label, then the ring again.
void applyLanguage(int langue);

// Start: extracts the images, opens the ports and shows the instructions.
void pressStart();
// OK of the instruction pop-up: keeps the banner's port and starts sending.
void confirmInstructions();
// Stop: ends the sender and releases the port.
void pressStop();
// The progress timer.
void timerTick();
// Close or Quit: ends the user interface unless a port is in use. True when it did.
bool requestExit();

// The sink of a session: hands each event over to the UI thread.
EventSink sessionSink(int generation);
// A new session id (never 0, never reused in a run).
int nextGeneration();

// Pop-up titled Erreur in the current language.
void showError(TextId message);

} // namespace vk::loader::ui
