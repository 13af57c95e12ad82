// Least-behaviour stand-ins for entry points that other work brings (see stubs_pending.h). Each is
// a weak definition: the real one replaces it.
#include "shell/stubs_pending.h"

#define VK_PENDING __attribute__((weak))

namespace vk::shell {

// The Edit commands work.
VK_PENDING void GestionEdition(int, int, void*, int) {}

// The Help and About work.
VK_PENDING void GestionAide(int, int, void*, int) {}

// The instrument data transfer work.
VK_PENDING int DarvolinFileTransfer(link::Session&, const std::filesystem::path&) {
    return -1;
}

// The Excel export work.
VK_PENDING void FermetureExcel() {}

} // namespace vk::shell
