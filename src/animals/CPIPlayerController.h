#pragma once
#include "animals/Animal.h"
#include "animals/AnimalWandering.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// The hunter's script in the promotional scenes. When the big animal's volume touches the
// hunter, the animal runs for its hit point; once it is within 3 m while chasing, it pecks,
// the hunter is thrown through the air to the jump point and gets up, the animal walks off and
// loses its catch volume, and 5 s after the catch the range and the way-in volume come back.
// On the camera's hunter the bow is drawn larger for the first two damage levels.
class CPIPlayerController : public ember::Behaviour {
    EMBER_COMPONENT(CPIPlayerController)
  public:
    static constexpr float kCatchDistance = 3;
    static constexpr float kChaseSpeed = 10;
    static constexpr float kReleasedSpeed = 4;

    bool cpiPlayer = false;  // the hunter whose bow is enlarged
    ember::Ref<AnimalWandering> animalWandering;
    ember::Ref<Animal> animal;
    ember::Ref<ember::GameObject> hitPoint;   // where the big animal runs while chasing
    bool followPlayer = false;                // the big animal is chasing
    ember::Ref<ember::GameObject> jumpPoint;  // where the thrown hunter lands
    ember::Ref<ember::GameObject> range;
    ember::Ref<ember::GameObject> enterDoorRange;
    ember::Ref<ember::GameObject> armatureOfBow;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(ember::Collider& other) override;

    // Catches made so far.
    int catches() const { return catches_; }

  private:
    ember::Routine CatchLoop();
    void Catch();
    bool CaughtUp() const;
    void PlayOwnState(const std::string& state) const;
    ember::NavMeshAgent* Agent() const;

    int catches_ = 0;
};

}  // namespace emberwood
