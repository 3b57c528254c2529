#pragma once
// The game's own scene (data/scenes/game.json) loaded and through its first frame, with a
// portrait window and a thumb that drives the HUD's joystick through the UI's pointer input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "GameWorldFixture.h"
#include "core/InGamePanel.h"
#include "core/UIController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerController.h"

namespace emberwood::test {

class GameSceneFixture : public GameWorldFixture {
  protected:
    static constexpr ember::Vec2 kWindow{540, 960};
    static constexpr ember::Vec2 kThumbDown{270, 640};  // where the thumb lands, window pixels

    void SetUp() override {
        unsetenv("EMBER_DATA");
        GameWorldFixture::SetUp();
        world = std::make_unique<ember::World>();
        world->clock().fixedDeltaTime = ember::Settings::Active().fixedDeltaTime;
        ember::SceneFiles::Attach(*world, ember::SceneFiles::SettingsScenes(), FailOnSceneError);
        world->System<ember::UiSystem>().SetWindowSize(kWindow);
        ASSERT_TRUE(world->LoadSceneNow(1));
        Frames(1);
    }

    ember::Joystick& Stick() const { return *UIController::instance->inGamePanel->joystick; }

    // Puts the thumb down (once) and drags it so the stick reads (horizontal, vertical).
    void Hold(float horizontal, float vertical) {
        ember::UiSystem& ui = world->System<ember::UiSystem>();
        const ember::Canvas& canvas = *ember::UiLayout::CanvasOf(Stick().gameObject());
        if (!thumbDown) ui.PointerDown(0, kThumbDown);
        thumbDown = true;
        ember::Vec2 origin = ui.WindowToCanvas(canvas, kThumbDown);
        ember::Vec2 to = origin + ember::Vec2(horizontal, vertical) * Stick().handleRange;
        ui.PointerMove(0, ui.CanvasToWindow(canvas, to));
    }
    void Release() {
        if (thumbDown) world->System<ember::UiSystem>().PointerUp(0, kThumbDown);
        thumbDown = false;
    }
    // A finger taps the middle of the UI element at `path` (down and up in one frame).
    void Tap(const std::string& path) {
        ember::GameObject* element = world->Find(path);
        ASSERT_NE(element, nullptr) << path;
        Tap(*element);
    }
    void Tap(ember::GameObject& element) {
        ember::UiSystem& ui = world->System<ember::UiSystem>();
        const ember::UiPlacement p = ui.Place(element);
        ASSERT_TRUE(p.valid) << element.Path();
        const ember::Vec2 at = ui.CanvasToWindow(*ember::UiLayout::CanvasOf(element), p.rect.centre());
        ui.PointerDown(9, at);
        ui.PointerUp(9, at);
    }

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
    // Frames of 1/60 s with the thumb held at (horizontal, vertical).
    void Walk(float horizontal, float vertical, int frames) {
        Hold(horizontal, vertical);
        Frames(frames);
    }

    bool thumbDown = false;
};

}  // namespace emberwood::test
