#include "feedback/FPSCounter.h"

#include <cmath>

#include "platform/math/NumberText.h"
#include "platform/scene/Clock.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

EMBER_DEFINE_TYPE(FPSCounter)
void FPSCounter::Reflect(ember::Reflector<FPSCounter>& r) {
    r.Field("displayFPS", &FPSCounter::displayFPS)
        .Field("FPSDisplayTxt", &FPSCounter::FPSDisplayTxt)
        .Method("SetUpFPSCounter", &FPSCounter::SetUpFPSCounter);
}

void FPSCounter::Start() {
    if (displayFPS) {
        SetUpFPSCounter();
    } else {
        gameObject().SetActive(false);
    }
}

void FPSCounter::SetUpFPSCounter() {
    StartRoutine(FpsRoutine());
}

ember::Routine FPSCounter::FpsRoutine() {
    for (;;) {
        co_await ember::WaitRealtime(0.5);
        DisplayFps();
    }
}

// The rate is that of the frame itself, in real time: a slowed or paused game (time scale
// below 1, or 0) still shows how fast frames come, and a frame without time shows nothing new.
void FPSCounter::DisplayFps() {
    const float frameTime = ember::Time::unscaledDeltaTime();
    if (frameTime <= 0) return;
    fps = std::floor(1.0f / frameTime);
    if (ember::Text* label = FPSDisplayTxt.Get()) label->SetText(ember::ShortestDecimal(fps) + " FPS");
}

}  // namespace emberwood
