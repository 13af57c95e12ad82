#pragma once
// Internal: the registered control kinds.
#include "platform/ui/registry.h"

namespace vk::ui::detail {

struct KindEntry {
    ControlFactory factory;
    ControlCopier copier;
};
const KindEntry* findKind(const std::string& kind);

} // namespace vk::ui::detail
