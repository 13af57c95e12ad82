#pragma once
// One reset of the whole program's state: every subsystem's state record back to its start
// values (instrument globals, files, shell, display, options, language, error pop-ups, and the
// upper libraries' records through the shell hooks). Tests call it before and after each case.
namespace vk::shell {

void resetProgramState();

} // namespace vk::shell
