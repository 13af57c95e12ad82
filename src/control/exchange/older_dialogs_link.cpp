/*
 * Builds the single shared dialog table on the first call.
 */
#include "control/exchange/older_dialogs_link.h"

namespace vk::control {

OlderDialogsLink& olderDialogsLink() {
    static OlderDialogsLink link;
    return link;
}

} // namespace vk::control
