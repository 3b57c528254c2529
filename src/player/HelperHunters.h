#pragma once
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace emberwood {

// The helper hunters as the hunter and the animals see them: the game controller's helper
// slots, hired or not, in hiring order. Their own class lives above the hunter, so what is
// asked of them goes by name; with no helpers in the scene every call here does nothing.
class HelperHunters {
  public:
    static constexpr const char* kTypeName = "PlayerHelperController";

    static std::vector<ember::GameObject*> All();
    // Bool "Shooting" off on the helper's crossbow and the helper's character back to its walk
    // or rest.
    static void StopShooting(ember::GameObject& helper);
    // Fires `trigger` on the helper's character animator.
    static void SetCharacterTrigger(ember::GameObject& helper, const std::string& trigger);
    // Calls a method of the helper's controller by name.
    static void Call(ember::GameObject& helper, const std::string& method);
    // Sets a bool field of a component of the helper by type and field name.
    static void SetFlag(ember::GameObject& helper, const std::string& typeName, const std::string& field,
                        bool value);
};

}  // namespace emberwood
