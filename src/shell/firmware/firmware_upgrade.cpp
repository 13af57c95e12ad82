#include "shell/firmware/firmware_upgrade.h"

#include "platform/ui/cursor.h"
#include "platform/ui/prompter.h"
#include "shell/errors/error_messages.h"
#include "shell/main_window/shell_services.h"
#include "shell/options/options_texts.h"
#include "shell/text/web_pages.h"

#include <string>

namespace vk::shell {

const BilingualText lancerProc3{
    "Cet oscilloscope doit être mis à jour.\nTéléchargez la mise à jour sur le site support.",
    "This oscilloscope must be upgraded.\nDownload the upgrade on site support."};

namespace {

void openPage(const BilingualText& page) {
    if (const auto& open = shellServices().openUrl) open(std::string(page.shown()));
}

// The error title, French for language 0 and English otherwise, as the upgrade message has it.
std::string errorTitle() {
    return std::string(currentLanguage() == kFrench ? titre_erreur.in(kFrench) : titre_erreur.in(kEnglish));
}

void announceUnusableContainer() {
    {
        ui::NormalCursor normal;
        ui::prompter().message(errorTitle(), std::string(lancerProc3.shown()));
    }
    openPage(web_pages::firmwareDownload);
}

} // namespace

void showFirmwareUpgrade(const instrument::FirmwareUpgrade& upgrade) {
    switch (upgrade.route) {
    case instrument::UpgradeRoute::PavonaDownload: {
        openPage(web_pages::pavonaDownload);
        ui::NormalCursor normal;
        ui::prompter().message(std::string(options::texts::attention.shown()), std::string(lancerProc3.shown()));
        return;
    }
    case instrument::UpgradeRoute::ContainerMissing:
        announceUnusableContainer();
        return;
    case instrument::UpgradeRoute::StartLoader: {
        const auto& start = shellServices().launcher.start;
        const std::vector<std::string> args{std::to_string(upgrade.image)};
        // A loader that cannot be started leaves the user where a missing container does.
        if (!start || !start(instrument::loaderProgramPath().string(), args)) announceUnusableContainer();
        return;
    }
    }
}

} // namespace vk::shell
