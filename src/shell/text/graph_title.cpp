#include "shell/text/graph_title.h"

#include "shell/text/shell_texts.h"

namespace vk::shell {

std::optional<std::string> retitledGraphTitle(std::string_view title, int langue) {
    for (std::string_view word : texts::graph.entries) {
        if (title.size() <= word.size() || title.substr(0, word.size()) != word) continue;
        const char next = title[word.size()];
        if (next < '0' || next > '9') continue;
        std::string out(texts::graph.in(langue));
        out += title.substr(word.size());
        return out;
    }
    return std::nullopt;
}

} // namespace vk::shell
