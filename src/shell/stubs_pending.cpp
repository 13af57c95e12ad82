// Least-behaviour stand-ins for entry points that other work brings (see stubs_pending.h). Each is
// a weak definition: the real one replaces it.
#include "shell/stubs_pending.h"

#include "files/file_type.h"
#include "shell/errors/popup_erreur.h"

#define VK_PENDING __attribute__((weak))

namespace vk::shell {

// The communication dialog work.
VK_PENDING void GestionOptions(int, int, void*, int) {}

// The Edit commands work.
VK_PENDING void GestionEdition(int, int, void*, int) {}

// The Help and About work.
VK_PENDING void GestionAide(int, int, void*, int) {}

// The file openers work.
VK_PENDING int SelectionFichier(const std::filesystem::path& path, int userFlag) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (userFlag) PopupErreur(18);
        return -1;
    }
    if (!files::chooseOpener(path)) {
        PopupErreur(3);
        return -1;
    }
    return 0;
}

// The instrument data transfer work.
VK_PENDING int DarvolinFileTransfer(link::Session&, const std::filesystem::path&) {
    return -1;
}

// The Excel export work.
VK_PENDING void FermetureExcel() {}

} // namespace vk::shell
