#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// The start-up scene's logic: starts analytics, reports that play has started, asks for the
// frame rate, shows the splash for one second of real time and loads the game scene.
class SplashScreenController : public ember::Behaviour {
    EMBER_COMPONENT(SplashScreenController)
  public:
    int targetFrameRate = 60;
    int sceneIndexToLoad = 1;

    void Start() override;

  private:
    ember::Routine SplashRoutine();
};

}  // namespace emberwood
