/*
 * Holds the one link object, created on the first call.
 */
#include "control/live_view_link.h"

namespace vk::control {

LiveViewLink& liveViewLink() {
    static LiveViewLink link;
    return link;
}

} // namespace vk::control
