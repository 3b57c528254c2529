#pragma once
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// The death animation's two events on an animal's model: the dust where the body falls, and
// the meat it spills, which tumbles onto the ground and can be picked up half a second after
// each piece appears.
class AnimalAnimController : public ember::Behaviour {
    EMBER_COMPONENT(AnimalAnimController)
  public:
    ember::Ref<ember::GameObject> particleSpawnPoint;
    ember::Ref<ember::GameObject> fallParticleSpawnPoint;
    int spawnMeatAmount = 2;
    ember::Ref<ember::GameObject> meatObject;  // template of one raw-meat piece

    void DeathAction();
    void FallAction();
    ember::Routine ColliderDelay(ember::Ref<ember::GameObject> piece);

    ember::Vec3 DropRotation() const { return randRot; }

  private:
    ember::Routine MeatSpawner();
    ember::Vec3 randRot{0.0f};  // one turn shared by every piece of this death
};

}  // namespace emberwood
