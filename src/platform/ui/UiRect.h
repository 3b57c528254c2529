#pragma once
#include "platform/math/Math.h"

namespace ember {

// An axis-aligned rectangle in canvas units (y up) or window pixels (y down), edges included.
struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace ember
