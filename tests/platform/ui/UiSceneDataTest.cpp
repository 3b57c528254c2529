/*
 * Loads one scene text with two cameras, an animated walker and a HUD, then reads components back
 * to see that enums, colours, numbers and references arrived. Frames are then run and a tap is
 * sent through the UI system, so the loaded button has to reach the loaded animator through its
 * binding. A last load with an unknown enum word checks the error text. The component types are
 * registered before the first load, and the world is stepped before state that frames settle is
 * read.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/RegisterCameraTypes.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace ember;

namespace {

// The HUD, the cameras and an animated character as scene files write them.
TEST(UiSceneData, ScreenHudCamerasAndAnimatorLoadFromSceneFiles) {
    // The scene text names its components by string, so the types have to be registered before the
    // loader reads it.
    RegisterAnimTypes();
    RegisterCameraTypes();
    RegisterUiTypes();
    World world;
    // Capturing starts before the load, so the check for an empty log further down covers loading,
    // the frames and the button press alike.
    LogCapture log;
    // The path is spliced into the JSON between two raw strings without escaping, so it must hold
    // no quote or backslash.
    const std::string walker = std::string(EMBER_SOURCE_DIR) + "/tests/fixtures/animators/test_walker.json";
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneText(world,
                                           R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "CameraBrain"}]},
        {"name": "PlayView", "position": [0, 8, -6], "components": [{"type": "VirtualCamera", "priority": 1}]},
        {"name": "SpareView", "position": [5, 8, -6], "components": [{"type": "VirtualCamera", "priority": 0, "noiseAmplitudeGain": 0}]},
        {"name": "Walker", "components": [{"type": "Animator", "controller": ")" +
                                               walker + R"("}],
         "children": [{"name": "Body", "children": [{"name": "LeftLeg"}]}]},
        {"name": "HUD", "components": [{"type": "Canvas", "matchWidthOrHeight": 0}], "children": [
            {"name": "Money", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                 "anchoredPosition": [40, -40], "sizeDelta": [300, 100]},
                {"type": "Text", "text": "0", "fontSize": 64, "alignment": "UpperLeft", "color": "#ffcc00"}]},
            {"name": "Progress", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 200]},
                {"type": "Image", "sprite": "ring", "fillMethod": "Radial", "fillAmount": 0.5}]},
            {"name": "Stick", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Joystick", "handleRange": 120, "snapX": true, "background": "HUD/Stick/Base"}],
             "children": [{"name": "Base", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
            {"name": "Upgrade", "components": [
                {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 200]},
                {"type": "Button", "onClick": [{"target": "Walker", "component": "Animator", "method": "SetTrigger", "arg": "Sit"}]}]}
        ]}
    ]})",
                                           "hud.json", error))
        << error;

    auto* money = world.Find("HUD/Money")->GetComponent<Text>();
    EXPECT_EQ(money->alignment, Text::Alignment::UpperLeft);
    // "#ffcc00" gives ff = 255, cc = 204 and 00 = 0; with no alpha digits the colour is opaque,
    // 255.
    EXPECT_EQ(money->color, (Rgba8{255, 204, 0, 255}));
    auto* progress = world.Find("HUD/Progress")->GetComponent<Image>();
    EXPECT_EQ(progress->fillMethod, Image::FillMethod::Radial);
    EXPECT_FLOAT_EQ(progress->fillAmount, 0.5f);
    auto* stick = world.Find("HUD/Stick")->GetComponent<Joystick>();
    EXPECT_TRUE(stick->snapX);
    // The base was given as the path "HUD/Stick/Base", so following the pointer also shows that
    // the reference was resolved.
    world.RunFrames(2);
    EXPECT_FALSE(stick->background->activeSelf()) << "the stick's base waits for a thumb";

    auto* brain = world.Find("Main Camera")->GetComponent<CameraBrain>();
    // Both views are in the running scene; priority 1 beats SpareView's 0.
    EXPECT_EQ(brain->liveCamera(), world.Find("PlayView")->GetComponent<VirtualCamera>());
    auto* animator = world.Find("Walker")->GetComponent<Animator>();
    // Pins the state before the tap, so that "Sit" afterwards can only come from the trigger.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // The upgrade button, bottom right of a 1080 x 1920 window, fires the bound trigger.
    UiSystem& ui = world.System<UiSystem>();
    // With one canvas unit to a pixel, the 200 x 200 button pinned to the corner covers x 880 to
    // 1080 and y 1720 to 1920, so (1000, 1840) is inside. The stretched joystick lies there too,
    // but the button is the later sibling and takes the press.
    ui.SetWindowSize({1080, 1920});
    ui.PointerDown(1, {1000, 1840});
    ui.PointerUp(1, {1000, 1840});
    // The click only sets the trigger; the animator needs a frame to act on it.
    world.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Sit");
    EXPECT_TRUE(log.Lines().empty());

    // "Diagonal" is no fill method, so the load has to fail and not fall back to a default.
    ASSERT_FALSE(SceneLoader::LoadSceneText(world, R"({"objects": [
        {"name": "Bar", "components": [{"type": "Image", "fillMethod": "Diagonal"}]}]})",
                                            "bad.json", error));
    // The message must lead a scene author to the mistake: the file, the field and the words it
    // accepts.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
    EXPECT_NE(error.find("one of: Horizontal, Vertical, Radial"), std::string::npos) << error;
}

}  // namespace
