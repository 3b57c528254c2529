#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Text.h"

namespace emberwood {

// Shows the frame rate ("59 FPS"), refreshed every half second of real time, when switched on
// in the scene data; otherwise its object hides itself from the first frame on.
class FPSCounter : public ember::Behaviour {
    EMBER_COMPONENT(FPSCounter)
  public:
    bool displayFPS = false;
    ember::Ref<ember::Text> FPSDisplayTxt;

    void Start() override;
    void SetUpFPSCounter();

    float fps = 0;  // the last rate shown: the whole frames per second of a single frame

  private:
    ember::Routine FpsRoutine();
    void DisplayFps();
};

}  // namespace emberwood
