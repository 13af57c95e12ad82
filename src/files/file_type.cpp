#include "files/file_type.h"

#include "platform/paths/paths.h"

#include <array>
#include <string>

namespace vk::files {

namespace {
struct Rule {
    std::array<std::string_view, 2> texts;
    OpenerChoice choice;
};

constexpr std::array<Rule, 7> kRules{{
    {{".trc", ".tran"}, {Opener::Trace, 0, "OuvertureFichier"}},
    {{".grf", {}}, {Opener::Group, 2, "OuvertureGraphic"}},
    {{".rec", {}}, {Opener::Recorder, 1, "OuvertureEnregistreur"}},
    {{".per", {}}, {Opener::Persistence, 5, "OuverturePersistance"}},
    {{".cfg", {}}, {Opener::Setup, 3, "VisuSetup"}},
    {{".png", ".bmp"}, {Opener::Image, 4, "VisuImage"}},
    {{".sfc", {}}, {Opener::FunctionResult, 6, "OuvertureFonction"}},
}};

std::string lowerAsciiName(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
} // namespace

std::optional<OpenerChoice> chooseOpener(const std::filesystem::path& path) {
    // Old recent-file entries may use '\\' between folders.
    const auto name = lowerAsciiName(paths::fromStoredPath(path.string()).filename().string());
    for (const auto& rule : kRules)
        for (auto text : rule.texts)
            if (!text.empty() && name.find(text) != std::string::npos) return rule.choice;
    return std::nullopt;
}

} // namespace vk::files
