#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autopilot/Thumb.h"
#include "autopilot/UiPresser.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestScreen.h"

using namespace ember;
using namespace emberwood;

namespace {

// The ground directions of a camera turned `yaw` degrees about the up axis and pitched down so
// that its forward keeps `forwardLength` of its length on the ground, as the hunter reads them.
struct View {
    Vec3 forward, right;
};
View CameraAt(float yaw, float forwardLength) {
    float a = yaw * math::kDeg2Rad;
    return {Vec3(std::sin(a), 0, std::cos(a)) * forwardLength, Vec3(std::cos(a), 0, -std::sin(a))};
}

// Where the hunter walks for a stick input, as its movement turns it into a direction.
Vec3 Walk(Vec2 stick, const View& view) {
    return view.forward * stick.y + view.right * stick.x;
}

void Feed(UiSystem& ui, const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (e.type == InputEventType::PointerDown) ui.PointerDown(e.pointerId, e.position);
        if (e.type == InputEventType::PointerMove) ui.PointerMove(e.pointerId, e.position);
        if (e.type == InputEventType::PointerUp) ui.PointerUp(e.pointerId, e.position);
    }
}

// Under cameras turned and pitched every way, the stick the thumb works out walks the hunter
// the wanted way, pushed as far as asked and never past the stick's edge.
TEST(Thumb, StickWalksTheWantedWayUnderAnyView) {
    const float yaws[] = {0, 35, 90, 180, -120};
    const float pitches[] = {1.0f, 0.64f, 0.3f};
    const Vec3 wanted[] = {{0, 0, 1}, {1, 0, 0}, {-0.6f, 0, 0.8f}, {0, 0, -0.5f}, {3, 0, 4}};
    for (float yaw : yaws)
        for (float pitch : pitches)
            for (Vec3 w : wanted) {
                View view = CameraAt(yaw, pitch);
                Vec2 stick = Thumb::StickFor(w, view.forward, view.right);
                Vec3 walk = Walk(stick, view);
                float wl = std::hypot(w.x, w.z), gl = std::hypot(walk.x, walk.z);
                ASSERT_GT(gl, 0) << yaw << " " << pitch;
                EXPECT_NEAR((walk.x * w.x + walk.z * w.z) / (wl * gl), 1.0f, 1e-4f) << yaw << " " << pitch;
                EXPECT_NEAR(std::hypot(stick.x, stick.y), std::fmin(1.0f, wl), 1e-4f);
            }
    // A view with no ground directions (looking straight down its own right) gives no input.
    EXPECT_EQ(Thumb::StickFor({0, 0, 1}, {1, 0, 0}, {1, 0, 0}), Vec2(0.0f));
}

using ThumbOnScreen = test::UiScreen;

// Through the real joystick: the thumb goes down once, drags to the wanted way, holds its
// centre when the spot it would now choose moves, and lifts to stop.
TEST_F(ThumbOnScreen, DragsTheJoystickTheWantedWayAndLetsGo) {
    Sight sight;
    sight.stickSeen = true;
    sight.stickAnchor = Vec2(270, 600);
    sight.stickReach = 75 * 1.1f;  // the stick's range (150 canvas units) is 75 pixels
    View view = CameraAt(0, 0.64f);
    sight.cameraForward = view.forward;
    sight.cameraRight = view.right;
    Thumb thumb;

    std::vector<InputEvent> events;
    thumb.Push(Vec3(1, 0, 1), sight, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    Feed(ui, events);
    Vec3 walk = Walk(stick->Direction(), view);
    EXPECT_NEAR(walk.x / walk.z, 1.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(stick->Horizontal(), stick->Vertical()), 1.0f, 1e-4f);

    events.clear();
    thumb.Push(Vec3(1, 0, 1), sight, events);
    EXPECT_TRUE(events.empty()) << "an unchanged push sends nothing";

    sight.stickAnchor = Vec2(270, 300);  // e.g. a panel came up over the first spot
    thumb.Push(Vec3(-1, 0, 0), sight, events);
    Feed(ui, events);
    walk = Walk(stick->Direction(), view);
    EXPECT_LT(walk.x, 0);
    EXPECT_NEAR(walk.z, 0, 1e-3f);

    events.clear();
    thumb.Lift(events);
    ASSERT_EQ(events.size(), 1u);
    Feed(ui, events);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    events.clear();
    thumb.Lift(events);
    EXPECT_TRUE(events.empty());
}

// A tap is a press in one frame and a release in the next on the same spot: one click.
TEST_F(ThumbOnScreen, TapClicksTheButtonUnderIt) {
    GameObject* o = Element("Buy", &canvas->gameObject());
    o->GetComponent<RectTransform>()->Pin({0.5f, 0.5f}, {0, 0}, {200, 200});
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    world.RunFrames(1);
    Vec2 centre = ui.WindowRect(*o).centre();

    UiPresser finger;
    std::vector<InputEvent> frame1, frame2, frame3;
    finger.Tap(centre, frame1);
    finger.Tap(centre, frame1);  // a second tap while the finger is down is ignored
    finger.Update(frame1);       // not lifted in the frame it went down
    ASSERT_EQ(frame1.size(), 1u);
    Feed(ui, frame1);
    EXPECT_TRUE(finger.Busy());
    EXPECT_EQ(clicks, 0);
    finger.Update(frame2);
    Feed(ui, frame2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(finger.Busy());
    EXPECT_FALSE(stick->IsHeld()) << "a tap on a button never moves the stick";
    finger.Update(frame3);
    EXPECT_TRUE(frame3.empty());
}

}  // namespace
