#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

// A behaviour the rest of the game reaches through `T::instance`: the copy that wakes last
// registers itself, and a copy that goes away (destroyed, or freed with its scene) clears the
// slot only if it still holds it. A kind that must stay unique across scene loads calls
// KeepFirstCopy() from its Awake instead.
//
//     class GameManager : public ember::SceneSingleton<GameManager> { ... };
//
// A derived Awake or OnDestroy calls the base one first.
template <class T>
class SceneSingleton : public Behaviour {
  public:
    static inline T* instance = nullptr;

    ~SceneSingleton() override { Release(); }
    void Awake() override { Claim(); }
    void OnDestroy() override { Release(); }

  protected:
    // When another copy already holds the slot, destroys this copy's object and returns false;
    // otherwise registers this one.
    bool KeepFirstCopy() {
        if (instance && holder_ != this) {
            Destroy(&gameObject());
            return false;
        }
        Claim();
        return true;
    }

  private:
    // The registered copy as its base, so that releasing compares without casting a half-
    // destroyed object.
    static inline SceneSingleton* holder_ = nullptr;

    void Claim() {
        instance = static_cast<T*>(this);
        holder_ = this;
    }
    void Release() {
        if (holder_ != this) return;
        holder_ = nullptr;
        instance = nullptr;
    }
};

}  // namespace ember
