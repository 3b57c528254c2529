#include <gtest/gtest.h>

#include <vector>

#include "app/PointerRouting.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerTracker.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestScreen.h"

using namespace ember;

namespace {

// The UI test screen (540 x 960 window, a full-screen floating joystick) with an upgrade button
// at the bottom, fed the way the window feeds it: raw mouse and finger input through the pointer
// tracker, one frame's events at a time.
struct PointerRouting : test::UiScreen {
    PointerTracker pointers;
    std::vector<InputEvent> events;
    Button* upgrade = nullptr;
    int clicks = 0;

    void SetUp() override {
        UiScreen::SetUp();
        Keyboard::Reset();
        pointers.SetWindowSize(540, 960);
        GameObject* b = Element("Upgrade", &canvas->gameObject());
        b->GetComponent<RectTransform>()->Pin({0.5f, 0}, {0, 200}, {400, 160});  // x 170..370, y 780..860 px
        b->AddComponent<Image>();
        upgrade = b->AddComponent<Button>();
        upgrade->onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override { Keyboard::Reset(); }

    // Routes what arrived during one frame, for a window of this size.
    void Frame(int width = 540, int height = 960) {
        RoutePointerEvents(world, events, width, height);
        events.clear();
    }
    void LoseFocus() {  // as the window reports it: every pointer lifted, then the focus loss
        pointers.ReleaseAll(events);
        InputEvent e;
        e.type = InputEventType::FocusLost;
        events.push_back(e);
    }
};

}  // namespace

TEST_F(PointerRouting, MouseAndFingersPressButtonsAndDragTheJoystick) {
    pointers.MouseDown({270, 820}, events);
    Frame();
    EXPECT_TRUE(upgrade->IsPressed());
    pointers.MouseUp({280, 830}, events);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->IsHeld()) << "a press on a button never reaches the joystick";

    // A finger (window fractions) down on open ground places the stick; dragging 37.5 px right
    // and up is half the range each way.
    pointers.TouchDown(7, {200.0f / 540, 500.0f / 960}, events);
    pointers.TouchMove(7, {237.5f / 540, 462.5f / 960}, events);
    Frame();
    ASSERT_TRUE(stick->IsHeld());
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-3f);
    // The mouse at once, on the button, while the finger steers.
    pointers.MouseDown({270, 820}, events);
    pointers.MouseUp({270, 820}, events);
    pointers.TouchMove(7, {275.0f / 540, 500.0f / 960}, events);
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-3f);
    pointers.TouchUp(7, {275.0f / 540, 500.0f / 960}, events);
    Frame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

// Losing focus lets go of everything, and the releases the window makes up for it do not click
// the button under the mouse.
TEST_F(PointerRouting, FocusLossCancelsPressesWithoutClicks) {
    pointers.MouseDown({270, 820}, events);
    pointers.TouchDown(1, {100.0f / 540, 400.0f / 960}, events);
    pointers.TouchMove(1, {160.0f / 540, 400.0f / 960}, events);
    Frame();
    ASSERT_TRUE(upgrade->IsPressed());
    ASSERT_TRUE(stick->IsHeld());
    LoseFocus();
    Frame();
    EXPECT_FALSE(upgrade->IsPressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));

    // Back in focus, a plain press and release clicks again.
    pointers.MouseDown({270, 820}, events);
    pointers.MouseUp({270, 820}, events);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, ResizedWindowIsHitWhereTheUiIsDrawn) {
    InputEvent resize;
    resize.type = InputEventType::Resize;
    resize.width = 1080;
    resize.height = 1920;
    events.push_back(resize);
    pointers.SetWindowSize(1080, 1920);
    Frame(1080, 1920);
    EXPECT_EQ(ui.windowSize(), Vec2(1080, 1920));
    pointers.MouseDown({540, 1640}, events);  // the button, now twice as many pixels up from the bottom
    pointers.MouseUp({540, 1640}, events);
    Frame(1080, 1920);
    EXPECT_EQ(clicks, 1);

    // Every frame hands over the window's size, so a UI made later is laid out for it too.
    Frame(1920, 1080);
    EXPECT_EQ(ui.windowSize(), Vec2(1920, 1080));
}

TEST_F(PointerRouting, ArrowsAndWasdSteerTheJoystick) {
    struct Case {
        std::vector<Key> held;
        Vec2 direction;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::D}, {1, 0}},
        {{Key::Left}, {-1, 0}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::Right, Key::Up}, {d, d}},  // diagonals are one long
        {{Key::A, Key::S}, {-d, -d}},
        {{Key::A, Key::D}, {0, 0}},  // opposite keys cancel
        {{Key::Left, Key::D, Key::W}, {0, 1}},
        {{Key::D, Key::Right}, {1, 0}},  // both keys of one way are still one
    };
    for (const Case& c : cases) {
        Keyboard::Reset();
        for (Key k : c.held) Keyboard::Press(k);
        RouteKeyboardAxes(world);
        EXPECT_NEAR(stick->Horizontal(), c.direction.x, 1e-5f) << c.held.size() << " keys";
        EXPECT_NEAR(stick->Vertical(), c.direction.y, 1e-5f) << c.held.size() << " keys";
    }
}
