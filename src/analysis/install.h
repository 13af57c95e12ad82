#pragma once
// Brings the analysis part into the program: `Fonct` back to its start values, the callbacks of
// the function dialog and of the serial decoding panel registered by name, and the Display
// command 61 hook that opens the dialog. Called at every start (and by tests).
namespace vk::analysis {

void install();

} // namespace vk::analysis
