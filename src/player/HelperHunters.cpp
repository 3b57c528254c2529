#include "player/HelperHunters.h"

#include "core/GameController.h"
#include "platform/anim/Animator.h"
#include "player/CharacterAnimations.h"
#include "player/SceneCalls.h"

namespace emberwood {

using ember::GameObject;

std::vector<GameObject*> HelperHunters::All() {
    std::vector<GameObject*> helpers;
    if (const GameController* controller = GameController::instance)
        for (const ember::Ref<GameObject>& slot : controller->playerHelpers)
            if (GameObject* helper = slot.Get()) helpers.push_back(helper);
    return helpers;
}

// A helper not yet hired is inactive: its animators have nothing loaded to set.
void HelperHunters::StopShooting(GameObject& helper) {
    if (helper.activeInHierarchy()) Call(helper, "StopShooting");
}

void HelperHunters::SetCharacterTrigger(GameObject& helper, const std::string& trigger) {
    if (!helper.activeInHierarchy()) return;
    auto* animations = helper.GetComponent<CharacterAnimations>();
    if (ember::Animator* anim = animations ? animations->animator.Get() : nullptr) anim->SetTrigger(trigger);
}

// Every hog that dies or walks out of range stops every helper: the controller's type is looked
// up by name once, not each time (types stay registered for the life of the program).
void HelperHunters::Call(GameObject& helper, const std::string& method) {
    static const ember::TypeInfo* type = nullptr;
    if (!type) type = SceneCalls::Type(kTypeName);
    SceneCalls::Call(helper, type, method);
}

void HelperHunters::SetFlag(GameObject& helper, const std::string& typeName, const std::string& field,
                            bool value) {
    if (ember::Component* c = SceneCalls::Find(helper, typeName)) SceneCalls::WriteField(*c, field, value);
}

}  // namespace emberwood
