#pragma once
// The real game scene driven the way a player does it: a thumb on the joystick steering the
// hunter to places, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/GameSceneFixture.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialController.h"

namespace emberwood::test {

class TutorialScenarioFixture : public GameSceneFixture {
  protected:
    TutorialController& Tutorial() const { return *TutorialController::instance; }
    ember::Vec3 HunterAt() const { return PlayerController::instance->transform().position(); }

    // Steers the stick toward `to` (on the ground plane) until the hunter is within `near`
    // metres; the play camera looks straight up the island, so the stick's axes are the
    // world's x and z. Returns false when the hunter has not arrived after `maxSeconds`.
    bool WalkTo(ember::Vec3 to, float near = 0.4f, float maxSeconds = 30) {
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
            const ember::Vec3 at = HunterAt();
            const float dx = to.x - at.x;
            const float dz = to.z - at.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            if (distance <= near) {
                Release();
                Frames(1);
                return true;
            }
            // Slow down over the last metre so the hunter does not overshoot a small spot.
            const float push = distance < 1 ? 0.5f : 1.0f;
            Walk(push * dx / distance, push * dz / distance, 1);
        }
        Release();
        return false;
    }
    // Frames until `done` holds; false after `maxSeconds`.
    bool WaitFor(const std::function<bool()>& done, float maxSeconds) {
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    ember::Vec3 PositionOf(const std::string& path) const {
        const ember::GameObject* object = world->Find(path);
        EXPECT_NE(object, nullptr) << "no active object " << path;
        return object ? object->transform().position() : ember::Vec3(0.0f);
    }
};

}  // namespace emberwood::test
