#pragma once
// Start-up wiring of the control library (Control panel, live view, memory exchange): puts its
// entries into the shell's hook tables (shell/shell_hooks.h, the Options and Display hooks).
// main() calls it once before the shell starts, and so does the test main of the suites that
// link the library.
namespace vk::control {

void installControl();

} // namespace vk::control
