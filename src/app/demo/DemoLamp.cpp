/*
 * A reflected component whose Flash counts each call, logs it and starts a hop. Start launches a
 * routine that waits on that same count and logs once it reaches three.
 */
#include "app/demo/DemoLamp.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenService.h"

namespace ember {

EMBER_DEFINE_TYPE(DemoLamp)
void DemoLamp::Reflect(Reflector<DemoLamp>& r) {
    r.Field("colour", &DemoLamp::colour)
        .Method("Flash", &DemoLamp::Flash)
        .Method("Announce", &DemoLamp::Announce);
}

void DemoLamp::Start() {
    StartRoutine(WatchFlashes());
}

void DemoLamp::Flash() {
    ++flashes;
    Log::Info("demo: " + gameObject().name + " flashes " + colour + " (" + std::to_string(flashes) + ")");
    // A flash hops the lamp up and back; the tween reports when it has landed.
    Vec3 home = transform().localPosition;
    // The callback holds its own copy of home, so it logs the height the hop began from. A height
    // of 1.25 prints as "1.250000" and is cut to "1.25".
    Tweens().LocalJump(gameObject(), home, 0.5f, 1, 0.4f).OnComplete([this, home] {
        Log::Info("demo: " + gameObject().name + " lands at height " + std::to_string(home.y).substr(0, 4));
    });
}

void DemoLamp::Announce(std::string text) {
    Log::Info("demo: " + gameObject().name + " says \"" + text + "\"");
}

Routine DemoLamp::WatchFlashes() {
    co_await WaitUntil([this] { return flashes >= 3; });
    Log::Info("demo: " + gameObject().name + " has flashed three times");
}

}  // namespace ember
