#include "shell/options/options_state.h"

#include "platform/paths/paths.h"

namespace vk::shell::options {

namespace {

OptionsState initialState() {
    OptionsState s;
    s.dirFTPServer = paths::userFolder();
    return s;
}

} // namespace

OptionsState& optionsState() {
    static OptionsState state = initialState();
    return state;
}

void resetOptionsState() {
    optionsState() = initialState();
}

std::filesystem::path optionsResourceFile() {
    const auto& file = optionsState().resourceFile;
    return file.empty() ? paths::programFolder() / "vkdoran.uir" : file;
}

} // namespace vk::shell::options
