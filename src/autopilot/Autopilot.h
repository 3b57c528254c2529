#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "autopilot/Goal.h"
#include "autopilot/GoalChooser.h"
#include "autopilot/PathSteerer.h"
#include "autopilot/ScenePerception.h"
#include "autopilot/StuckWatch.h"
#include "autopilot/Thumb.h"
#include "autopilot/UiPresser.h"
#include "platform/input/FrameInput.h"

namespace ember {
class World;
}

namespace emberwood {

// The player made of code. Each frame it looks at the game (ScenePerception), picks what to do
// (GoalChooser), walks there over the navigation mesh (PathSteerer) with a thumb on the
// joystick (Thumb) or taps a button (UiPresser), and notices when it makes no headway for
// 30 game seconds: it logs one line saying what it tried and where it stood, and turns to
// something else for a while. It acts only through the touches it adds to the frame's input,
// which then reaches the game as a person's would.
class Autopilot {
  public:
    Autopilot();

    // Adds this frame's touches to `frame`, whose window size says where the screen's parts are.
    void Play(ember::World& world, ember::FrameInput& frame);
    const Goal& goal() const { return goal_; }
    int stalls() const { return stalls_; }

    static constexpr double kPatience = 30;     // game seconds without headway
    static constexpr double kSetAside = 45;     // game seconds a stuck goal first waits
    static constexpr double kPanelSettle = 1;   // seconds an opened panel gets to lay out
    static constexpr double kTapSpacing = 0.8;  // seconds between taps
    static constexpr float kSpotRadius = 0.5f;  // goals this tight are stand-on spots
    static constexpr float kOnSpot = 0.6f;      // metres from a spot's centre that count as on it
    static constexpr double kRestepAfter = 3;   // game seconds on a spot with nothing happening
    static constexpr double kStepOffFor = 0.5;  // game seconds walking off it

  private:
    ScenePerception eyes_;
    GoalChooser chooser_;
    PathSteerer steerer_;
    Thumb thumb_;
    UiPresser finger_;
    StuckWatch watch_;
    Goal goal_;
    double realTime_ = 0;
    double panelSince_ = -1, panelSinceReal_ = -1;
    double lastTap_ = -1e9;
    int stalls_ = 0;
    std::uint64_t stamp_ = 0;  // what the autopilot last saw change, and when
    double stampSince_ = 0;
    double stepOffUntil_ = -1e9;
    ember::Vec3 approach_{0, 0, 1};            // the way the hunter last walked towards its goal
    std::map<std::string, int> stalledGoals_;  // how often each goal got stuck
};

}  // namespace emberwood
