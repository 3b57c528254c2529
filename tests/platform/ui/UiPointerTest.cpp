#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestScreen.h"

namespace ember::test {

inline std::vector<std::string>& UiPresses() {
    static std::vector<std::string> presses;
    return presses;
}

// What the scene data binds a button's event lists to.
class UiPressRecorder : public Behaviour {
    EMBER_COMPONENT(UiPressRecorder)
  public:
    void Down(std::string who) { UiPresses().push_back(who + " down"); }
    void Up(std::string who) { UiPresses().push_back(who + " up"); }
    void Click(std::string who) { UiPresses().push_back(who + " click"); }
};
EMBER_DEFINE_TYPE(UiPressRecorder)
void UiPressRecorder::Reflect(Reflector<UiPressRecorder>& r) {
    r.Method("Down", &UiPressRecorder::Down)
        .Method("Up", &UiPressRecorder::Up)
        .Method("Click", &UiPressRecorder::Click);
}

}  // namespace ember::test

using namespace ember;
using namespace ember::test;

namespace {

struct UiPointerFixture : UiScreen {
    GameObject* receiver = nullptr;

    void SetUp() override {
        UiScreen::SetUp();
        UiPresses().clear();
        UiPressRecorder::StaticType();  // event lists find their targets' types by name
        receiver = world.CreateObject("UpgradePanel");
        receiver->AddComponent<UiPressRecorder>();
    }

    // A button bound through event lists, as the scene data binds one.
    Button* MakeButton(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        GameObject* o = Element(name, parent);
        o->GetComponent<RectTransform>()->Pin(anchor, position, size);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onPointerDown.bindings.push_back({receiver, "UiPressRecorder", "Down", std::string(name)});
        b->onPointerUp.bindings.push_back({receiver, "UiPressRecorder", "Up", std::string(name)});
        b->onClick.bindings.push_back({receiver, "UiPressRecorder", "Click", std::string(name)});
        return b;
    }
    Vec2 CentreOf(const GameObject& o) const { return ui.WindowRect(o).centre(); }
};

using UiButtons = UiPointerFixture;
using UiJoystick = UiPointerFixture;
using Presses = std::vector<std::string>;

TEST_F(UiButtons, PressFiresDownUpClickAndLeavesTheJoystickAtRest) {
    Button* upgrade = MakeButton("Upgrade", &canvas->gameObject(), {0.5f, 0}, {0, 200}, {400, 160});
    Vec2 at = CentreOf(upgrade->gameObject());

    ui.PointerDown(1, at);
    EXPECT_EQ(UiPresses(), Presses{"Upgrade down"});
    EXPECT_TRUE(upgrade->IsPressed());
    ui.PointerMove(1, at + Vec2(60, -30));  // the thumb wanders, still over the button
    world.RunFrames(1);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_FALSE(stickBackground->activeSelf()) << "no stick appears under a button press";
    ui.PointerUp(1, at + Vec2(60, -30));
    EXPECT_EQ(UiPresses(), (Presses{"Upgrade down", "Upgrade up", "Upgrade click"}));
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));

    // Released away from the button: up without a click.
    UiPresses().clear();
    ui.PointerDown(1, at);
    ui.PointerMove(1, {270, 100});
    ui.PointerUp(1, {270, 100});
    EXPECT_EQ(UiPresses(), (Presses{"Upgrade down", "Upgrade up"}));
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

TEST_F(UiButtons, NonInteractableButtonStillKeepsTheThumbOffTheJoystick) {
    Button* upgrade = MakeButton("Upgrade", &canvas->gameObject(), {0.5f, 0}, {0, 200}, {400, 160});
    upgrade->interactable = false;
    Vec2 at = CentreOf(upgrade->gameObject());
    ui.PointerDown(1, at);
    ui.PointerMove(1, at + Vec2(75, 0));
    ui.PointerUp(1, at + Vec2(75, 0));
    EXPECT_TRUE(UiPresses().empty());
    EXPECT_FALSE(stick->IsHeld());

    upgrade->SetEnabled(false);  // a switched-off button is not there at all
    ui.PointerDown(1, at);
    EXPECT_TRUE(stick->IsHeld());
}

TEST_F(UiButtons, TopMostButtonTakesThePress) {
    GameObject* root = &canvas->gameObject();
    MakeButton("Under", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    MakeButton("Over", root, {0.5f, 0.5f}, {0, 0}, {200, 200});  // the later sibling is drawn on top
    Vec2 middle{270, 480};
    ui.PointerDown(1, middle);
    ui.PointerUp(1, middle);
    ui.PointerDown(1, middle + Vec2(75, 0));  // outside Over, inside Under
    ui.PointerUp(1, middle + Vec2(75, 0));
    EXPECT_EQ(UiPresses(),
              (Presses{"Over down", "Over up", "Over click", "Under down", "Under up", "Under click"}));

    // A canvas sorted above covers both.
    GameObject* overlay = world.CreateObject("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    MakeButton("Dialog", overlay, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    UiPresses().clear();
    ui.PointerDown(1, middle);
    ui.PointerUp(1, middle);
    EXPECT_EQ(UiPresses(), (Presses{"Dialog down", "Dialog up", "Dialog click"}));
}

TEST_F(UiJoystick, DragDistancesMapToTheRangeWithAndWithoutSnapping) {
    // Window pixels: right and down. 75 px is the full 150-unit range; dead zone 10 %.
    stick->deadZone = 0.1f;
    struct Case {
        Vec2 drag;
        Vec2 free;
        Vec2 snapped;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{7, 0}, {0, 0}, {0, 0}},  // inside the dead zone
        {{37.5f, 0}, {0.5f, 0}, {1, 0}},
        {{75, 0}, {1, 0}, {1, 0}},
        {{150, 0}, {1, 0}, {1, 0}},        // beyond the range: held at full
        {{0, -37.5f}, {0, 0.5f}, {0, 1}},  // up the screen is +vertical
        {{0, 75}, {0, -1}, {0, -1}},
        {{60, -80}, {0.6f, 0.8f}, {1, 1}},         // 100 px long: clamped to length 1
        {{10, -30}, {0.13333f, 0.4f}, {0, 1}},     // 18 degrees off up: horizontal snaps to 0
        {{-30, 10}, {-0.4f, -0.13333f}, {-1, 0}},  // 18 degrees off left: vertical snaps to 0
        {{-53.033f, 53.033f}, {-0.70711f, -0.70711f}, {-1, -1}},
    };
    const Vec2 start{200, 700};
    for (bool snap : {false, true}) {
        stick->snapX = stick->snapY = snap;
        for (const Case& c : cases) {
            ui.PointerDown(3, start);
            ASSERT_TRUE(stick->IsHeld());
            ui.PointerMove(3, start + c.drag);
            Vec2 want = snap ? c.snapped : c.free;
            EXPECT_NEAR(stick->Horizontal(), want.x, 1e-4f)
                << "drag " << c.drag.x << "," << c.drag.y << " snap " << snap;
            EXPECT_NEAR(stick->Vertical(), want.y, 1e-4f)
                << "drag " << c.drag.x << "," << c.drag.y << " snap " << snap;
            ui.PointerUp(3, start + c.drag);
            EXPECT_EQ(stick->Direction(), Vec2(0, 0)) << "released";
        }
    }
    // One axis snapped, the other free.
    stick->snapX = true;
    stick->snapY = false;
    ui.PointerDown(3, start);
    ui.PointerMove(3, start + Vec2(37.5f, -18.75f));
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.25f, 1e-5f);
}

TEST_F(UiJoystick, AppearsUnderTheThumbFollowsTheDragAndHidesOnRelease) {
    EXPECT_FALSE(stickBackground->activeSelf());
    ui.PointerDown(1, {120, 800});
    EXPECT_TRUE(stickBackground->activeSelf());
    EXPECT_NEAR(glm::length(ui.WindowRect(*stickBackground).centre() - Vec2(120, 800)), 0, 1e-3f);
    ui.PointerMove(1, {150, 760});  // (0.4, 0.5333) of the range
    EXPECT_NEAR(glm::length(ui.WindowRect(*stickHandle).centre() - Vec2(150, 760)), 0, 1e-3f);
    ui.PointerMove(1, {300, 800});  // far past the rim: the handle stays on it
    EXPECT_NEAR(glm::length(ui.WindowRect(*stickHandle).centre() - Vec2(195, 800)), 0, 1e-3f);

    // A second thumb on the stick does nothing; the first one still steers.
    ui.PointerDown(2, {400, 400});
    ui.PointerMove(2, {200, 400});
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-5f);
    ui.PointerUp(2, {200, 400});
    EXPECT_TRUE(stick->IsHeld());

    ui.PointerUp(1, {300, 800});
    EXPECT_FALSE(stickBackground->activeSelf());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));

    // Focus lost mid-drag lets go.
    ui.PointerDown(1, {120, 800});
    ui.PointerMove(1, {180, 800});
    ui.CancelPointers();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

TEST_F(UiJoystick, KeyboardAxesDriveItWhileNoThumbHoldsIt) {
    ui.SetKeyboardAxes(1, 0);
    EXPECT_EQ(stick->Direction(), Vec2(1, 0));
    ui.SetKeyboardAxes(-1, 1);  // a diagonal is as long as a straight push
    EXPECT_NEAR(stick->Horizontal(), -0.70711f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.70711f, 1e-4f);
    stick->snapX = stick->snapY = true;
    EXPECT_EQ(stick->Direction(), Vec2(-1, 1));
    stick->snapX = stick->snapY = false;

    ui.PointerDown(1, {200, 700});
    ui.PointerMove(1, {200, 737.5f});
    EXPECT_EQ(stick->Direction(), Vec2(0, -0.5f)) << "the thumb wins over the keys";
    ui.PointerUp(1, {200, 737.5f});
    EXPECT_NEAR(stick->Horizontal(), -0.70711f, 1e-4f) << "the keys are still down";
    ui.SetKeyboardAxes(0, 0);
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

}  // namespace
