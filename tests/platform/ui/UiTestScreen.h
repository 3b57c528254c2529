#pragma once
// A portrait phone screen at half the reference resolution (one window pixel = two canvas
// units) with a full-screen floating joystick under the HUD, as the game's panel has it.
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ember::test {

struct UiScreen : ::testing::Test {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    Canvas* canvas = nullptr;
    Joystick* stick = nullptr;
    GameObject* stickBackground = nullptr;
    GameObject* stickHandle = nullptr;

    void SetUp() override {
        ui.SetWindowSize({540, 960});
        GameObject* root = world.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvas->referenceResolution = {1080, 1920};

        GameObject* area = Element("JoystickArea", root);
        area->GetComponent<RectTransform>()->Stretch();
        stickBackground = Element("Background", area);
        stickBackground->GetComponent<RectTransform>()->Pin({0.5f, 0.5f}, {0, 0}, {300, 300});
        stickBackground->AddComponent<Image>();
        stickHandle = Element("Handle", stickBackground);
        stickHandle->GetComponent<RectTransform>()->Pin({0.5f, 0.5f}, {0, 0}, {120, 120});
        stickHandle->AddComponent<Image>();
        stick = area->AddComponent<Joystick>();
        stick->handleRange = 150;  // 75 window pixels
        stick->background = stickBackground;
        stick->handle = stickHandle;
        world.RunFrames(1);
    }

    GameObject* Element(const char* name, GameObject* parent) {
        GameObject* o = world.CreateObject(name, &parent->transform());
        o->AddComponent<RectTransform>();
        return o;
    }
};

}  // namespace ember::test
