/*
 * Start launches a routine that waits one interval before each beat, so the first beat is never
 * immediate. onDone follows the last onBeat without another wait, or fires straight away when
 * beats is zero or less.
 */
#include "app/demo/DemoMetronome.h"

#include "platform/log/Log.h"
#include "platform/scene/Clock.h"

namespace ember {

EMBER_DEFINE_TYPE(DemoMetronome)
void DemoMetronome::Reflect(Reflector<DemoMetronome>& r) {
    r.Field("interval", &DemoMetronome::interval)
        .Field("beats", &DemoMetronome::beats)
        .Field("onBeat", &DemoMetronome::onBeat)
        .Field("onDone", &DemoMetronome::onDone);
}

void DemoMetronome::Start() {
    StartRoutine(Beat());
}

Routine DemoMetronome::Beat() {
    for (int i = 1; i <= beats; ++i) {
        co_await Wait(interval);
        Log::Info("demo: beat " + std::to_string(i) + " at " + std::to_string(Time::frameCount()) +
                  " frames");
        onBeat.Invoke();
    }
    onDone.Invoke();
}

}  // namespace ember
