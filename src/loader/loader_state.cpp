#include "loader/loader_state.h"

namespace vk::loader {

namespace fs = std::filesystem;

LoaderState& loaderState() {
    static LoaderState state;
    return state;
}

void resetLoaderState() {
    auto& state = loaderState();
    state.session.reset();
    state = LoaderState{};
}

Startup loaderStartup(LoaderState& state, const LoaderSettings& panelDefaults, std::optional<int> imageCode,
                      const fs::path& iniPath, const fs::path& container) {
    Startup startup;
    startup.settings = panelDefaults;
    if (auto values = readLoaderIni(iniPath)) {
        startup.settings = applyIni(startup.settings, *values);
        startup.iniRead = true;
    }
    startup.settings = applyImageCode(startup.settings, imageCode);
    state.langue = startup.settings.langue;
    state.typeLCD = startup.settings.typeLCD;

    const auto read = readContainerHeader(container);
    if (read.status == ContainerStatus::Missing) {
        startup.error = TextId::FichierDV;
    } else if (read.status == ContainerStatus::Invalid) {
        startup.error = TextId::MauvaisFichierDV;
    } else {
        state.taille = read.header.taille;
        state.vers = read.header.vers;
    }
    return startup;
}

StartPlan prepareStart(LoaderState& state, int ringValue, int typeLCD, const fs::path& container,
                       const fs::path& folder) {
    StartPlan plan;
    // A session left from an earlier transfer ends here, and the next one starts clean.
    state.session.reset();
    state.fileCode.remove();
    state.typeLCD = typeLCD;
    state.typeScope = imageFor(ringValue, typeLCD);
    const auto info = imageInfo(state.typeScope);
    if (!info) {
        plan.error = TextId::MauvaisFichierDV;
        return plan;
    }
    state.typeCom = info->typeCom;

    ContainerHeader header{state.vers, state.taille};
    auto images = extractImages(container, header, folder);
    // An empty image would "succeed" without sending anything: the container is not usable.
    if (!images || state.taille[static_cast<std::size_t>(state.typeScope)] <= 0) {
        plan.error = TextId::MauvaisFichierDV;
        return plan;
    }
    state.fileCode = std::move(*images);

    plan.linkPrompt = linkPrompt(state.typeScope);
    plan.instructions = instructionLayout(state.typeScope);
    plan.instructionText = instructionText(state.typeScope, state.langue);
    plan.config.image = state.typeScope;
    plan.config.imagePath = state.fileCode.path(state.typeScope);
    plan.config.imageSize = state.taille[static_cast<std::size_t>(state.typeScope)];
    return plan;
}

bool loaderExit(LoaderState& state, const LoaderSettings& settings, const fs::path& iniPath) {
    const bool saved = writeLoaderIni(iniPath, settings);
    state.session.reset();
    state.fileCode.remove();
    return saved;
}

} // namespace vk::loader
