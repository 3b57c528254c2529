/*
 * Adds up the straight distances between neighbouring corners; fewer than two give 0.
 */
#include "platform/nav/NavPath.h"

namespace ember {

float NavPath::Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += math::Distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace ember
