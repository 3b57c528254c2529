#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// Named visual effects: each record names a template that is cloned at the top level of the
// scene where the effect should show. The registry keeps nothing it spawns; every effect
// template ends its own clones. The first record with the name wins.
struct VFX_Manager {
    EMBER_RECORD(VFX_Manager)
  public:
    struct VFX {
        EMBER_RECORD(VFX)
      public:
        std::string name;
        ember::Ref<ember::GameObject> vfx;  // may be empty in the scene data
    };

    std::vector<VFX> VFX_Effects;

    // Clones the named effect at `spawnPosition` (world space) without rotation. Returns the
    // clone, or null with a warning when the name is unknown or its record has no template.
    ember::GameObject* SpawnVfx(const std::string& vfxName, ember::Vec3 spawnPosition) const;
    // The same, turned by `spawnRotation` (Euler degrees).
    ember::GameObject* SpawnVfx(const std::string& vfxName, ember::Vec3 spawnPosition,
                                ember::Vec3 spawnRotation) const;

  private:
    ember::GameObject* Spawn(const std::string& vfxName, ember::Vec3 position, ember::Vec3 eulerDegrees,
                             const char* missingTemplateWarning) const;
    const VFX* Find(const std::string& vfxName) const;
};

}  // namespace emberwood
