#include "shell/text/open_dialog.h"

#include "shell/text/shell_texts.h"

#include <fmt/format.h>

namespace vk::shell {

std::string openTypeList(int langue) {
    return fmt::format("{} (*.trc);{} (*.rec);{} (*.grf);{} (*.cfg);{} (*.bmp;*.png);{} (*.per);{} (*.sfc)",
                       texts::fileKinds[0].in(langue), texts::recorderWord, texts::graph.in(langue),
                       texts::fileKinds[1].in(langue), texts::fileKinds[2].in(langue),
                       texts::persistence.in(langue), texts::function.in(langue));
}

std::string_view openDefaultPattern(int lastType) {
    if (lastType < 0 || lastType >= static_cast<int>(openPatterns.size())) return openPatterns[0];
    return openPatterns[static_cast<std::size_t>(lastType)];
}

} // namespace vk::shell
