#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// The local axis a stacked item is turned about when its pile gives items a random turn.
enum class RotationAxisType { x = 0, y = 1, z = 2 };

}  // namespace emberwood

EMBER_ENUM(emberwood::RotationAxisType, {"x", emberwood::RotationAxisType::x},
           {"y", emberwood::RotationAxisType::y}, {"z", emberwood::RotationAxisType::z})
