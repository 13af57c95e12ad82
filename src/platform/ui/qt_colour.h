#pragma once
// Internal: our 0xRRGGBB colours and Qt's.
#include <QColor>

#include "platform/ui/types.h"

namespace vk::ui::detail {

inline QColor qcolour(Colour c) {
    return QColor::fromRgb(static_cast<QRgb>(c & 0xFFFFFF));
}
inline Colour fromQColour(const QColor& c) {
    return static_cast<Colour>(c.rgb() & 0xFFFFFF);
}

} // namespace vk::ui::detail
