#pragma once

namespace ember {

class World;

// Runs every live tween of a world once per frame, after routines.
class TweenService {
public:
    explicit TweenService(World& world) : world_(world) {}
    void Advance(float deltaTime, float unscaledDeltaTime);
    void KillAll();

private:
    World& world_;
};

}  // namespace ember
