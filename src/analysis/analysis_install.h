#pragma once
// Start-up wiring of the analysis library (computations, Edit commands, exports): `Fonct` back to
// its start values, its callbacks registered by name, and its entries put into the shell's hook
// tables (shell/shell_hooks.h; the Options and Display hooks). main() calls it once before the
// shell starts, and so does the test main of the suites that link the library.
namespace vk::analysis {

void installAnalysis();

} // namespace vk::analysis
