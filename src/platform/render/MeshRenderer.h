#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MaterialList.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/Behaviour.h"

EMBER_ENUM(ember::PrimitiveMesh, {"Cube", ember::PrimitiveMesh::Cube},
           {"Sphere", ember::PrimitiveMesh::Sphere}, {"Cylinder", ember::PrimitiveMesh::Cylinder},
           {"Capsule", ember::PrimitiveMesh::Capsule}, {"Cone", ember::PrimitiveMesh::Cone},
           {"Plane", ember::PrimitiveMesh::Plane})

namespace ember {

// Draws one primitive shape with the object's transform. `materials` is the list of material
// slots: read it, copy it, change the copy and assign it back to change the look (renderers
// that look alike share one list). Slots the list does not reach show its last material; an
// empty list shows white.
class MeshRenderer : public Behaviour {
    EMBER_COMPONENT(MeshRenderer)
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    bool castShadows = true;
    MaterialList materials;

    // The colour shown in a material slot.
    Rgba8 SlotColour(int slot) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

}  // namespace ember
