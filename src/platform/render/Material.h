#pragma once
#include <string>

#include "platform/math/Rgba8.h"
#include "platform/reflect/TypeRegistry.h"

namespace ember {

// How a surface looks: a colour (alpha below 255 shows it see-through). A renderer holds a list
// of them, one per material slot of its mesh; scenes write {"name": "Raw", "colour": "#d06a5a"}.
struct Material {
    EMBER_RECORD(Material)
  public:
    std::string name;
    Rgba8 colour{255, 255, 255, 255};

    bool operator==(const Material& other) const { return name == other.name && colour == other.colour; }
};

}  // namespace ember
