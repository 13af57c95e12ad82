#pragma once
// The memory-exchange dialogs of the older families, which File commands 8 and 9 open: the
// import dialog of the KT5833 and KT7833 families and the export dialog of the KT6333 family.
// Their code fills this table at start-up (installControl); an empty member means the dialog is
// not there yet, and the command then ends at a "not yet available" note.
#include "platform/scoped_override.h"

#include <functional>

namespace vk::control {

struct OlderDialogsLink {
    std::function<void()> importOlder; /* KT5833, KT7833: Importer, panel 17 */
    std::function<void()> export6333;  /* Exporter6333, panel 10 */
};

OlderDialogsLink& olderDialogsLink();

// Installs a link for the life of this object, then puts the previous one back.
struct ScopedOlderDialogsLink : ScopedOverride<OlderDialogsLink> {
    explicit ScopedOlderDialogsLink(OlderDialogsLink value)
        : ScopedOverride(olderDialogsLink(), std::move(value)) {}
};

} // namespace vk::control
