#pragma once
#include "autopilot/Sight.h"
#include "platform/math/Math.h"

namespace ember {
class World;
}

namespace emberwood {

// The autopilot's eyes: reads the scene as a player sees the screen and fills a Sight. It only
// reads: where the hunter stands and what it carries, the money shown, the tutorial's marker,
// the stand-on spots of the stations (told apart by what standing on them does), the sites
// waiting for money, the upgrades' price tags, the animals and meat pieces the hunter can walk
// to (over the navigation mesh), the buttons of an open upgrade panel and where the joystick
// takes a thumb in a window of `window` pixels.
class ScenePerception {
  public:
    Sight Look(ember::World& world, ember::Vec2 window) const;

  private:
    static void LookAtHunter(Sight& sight);
    static void LookAtSpots(ember::World& world, Sight& sight);
    static void LookAtSites(ember::World& world, Sight& sight);
    static void LookAtLife(ember::World& world, Sight& sight);
    static void LookAtScreen(ember::World& world, ember::Vec2 window, Sight& sight);
};

}  // namespace emberwood
