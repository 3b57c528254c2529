#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// The animation front of the hunter and of every helper hunter: the three animation sets of a
// character (empty hands, carrying cooked meat, armed with the bow), the walk speed fed to the
// animator, and one random idle pose each time the character comes to rest.
class CharacterAnimations : public ember::Behaviour {
    EMBER_COMPONENT(CharacterAnimations)
  public:
    static constexpr float kIdleSpeed = 0.1f;  // below this a character stands
    static constexpr int kIdlePoses = 4;

    ember::Ref<ember::Animator> animator;
    std::string unarmed_animator;  // data/animators/ set names
    std::string burgered_animator;
    std::string bowed_animator;

    // The hunter starts with empty hands; other characters keep the set the scene gave them.
    void Start() override;

    // Feeds the walk speed. Coming to rest (below 0.1) picks one random idle pose and lets the
    // hunter's helpers stand apart again; further calls at rest pick no new pose until the
    // character walks (above 0.1) or `randomIdleAgain` asks for a new one.
    void StartMoveAnim(float speed, bool randomIdleAgain);
    void GoIdle();

    bool IsRandomIdleChosen() const { return randomIdleOnce; }

  private:
    bool randomIdleOnce = false;
};

}  // namespace emberwood
