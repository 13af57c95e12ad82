#pragma once
// `Flash`: the firmware check that follows the identification of a current-family instrument.
#include "platform/link/session.h"

#include <memory>

namespace vk::instrument {

// The result that ends a connection attempt silently: the session was closed to hand over to
// the firmware loader (or the download page).
inline constexpr int kLoaderHandOver = -9999;

// 0 when no upgrade is due; kLoaderHandOver when the session was closed for an upgrade.
// For now no upgrade is ever found due.
int Flash(std::unique_ptr<link::Session>& session);

} // namespace vk::instrument
