#pragma once
// Names of the setup and screen-copy transfer files of the older families' import dialog:
// "____z<nn>_.tmp" and "____b<nn>_.tmp" in the private work folder, numbered with the memory
// exchange's running number `indexTemp` (at least two digits), which advances with each use. A
// name still in use (a viewer showing that file) is skipped.
#include <filesystem>

namespace vk::control::older {

std::filesystem::path nextSetupTransferFile();
std::filesystem::path nextScreenCopyTransferFile();

} // namespace vk::control::older
