#pragma once

namespace ember {

class Component;
class GameObject;
class World;

// A subsystem owned by the world (physics, navigation, animation, cameras, audio). Each hook is
// called at its place in the frame, in the order the systems were created.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float /*fixedDeltaTime*/) {}  // after FixedUpdate of behaviours
    virtual void Animate(float /*deltaTime*/) {}         // after tweens
    virtual void Navigate(float /*deltaTime*/) {}        // after animators
    virtual void CameraStep(float /*deltaTime*/) {}      // after LateUpdate
    virtual void OnSceneLoaded() {}                      // once the new scene's objects exist
    virtual void EndFrame() {}                           // before destroyed objects are freed
    // A component was just added to an object (by code, a clone or a scene load), before any
    // of its handlers ran. A system notes it here rather than searching the scene for it later.
    virtual void OnComponentAttached(Component& /*component*/) {}
    // An object was moved to another layer.
    virtual void OnLayerChanged(GameObject& /*object*/) {}
};

}  // namespace ember
