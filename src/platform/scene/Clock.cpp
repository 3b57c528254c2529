/*
 * Answers time queries from the current world's clock, looked up anew on each call. Clock times
 * held as double are narrowed to float only on the way out.
 */
#include "platform/scene/Clock.h"

#include "platform/scene/World.h"

namespace ember {

float Time::deltaTime() {
    // Inside a fixed step this gives the fixed delta, so the same handler code can scale by it in
    // either phase.
    const Clock& c = World::Current().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current().clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return World::Current().clock().fixedDeltaTime;
}
float Time::time() {
    return static_cast<float>(World::Current().clock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(World::Current().clock().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(World::Current().clock().realtimeSinceStartup);
}
int Time::frameCount() {
    return World::Current().clock().frameCount;
}
float Time::timeScale() {
    return World::Current().clock().timeScale;
}
void Time::SetTimeScale(float s) {
    // Negative scales are stored as 0: -0.5 becomes 0.
    World::Current().clock().timeScale = s < 0 ? 0 : s;
}

}  // namespace ember
