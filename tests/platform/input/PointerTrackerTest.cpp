/*
 * Feeds raw mouse and finger input to a tracker and checks the events it appends to a shared list.
 * Fingers arrive with an arbitrary platform id and a position given as a fraction of the window;
 * the mouse arrives in pixels. A move or up yields an event only while its pointer is pressed, so
 * the order of calls decides what comes out.
 */
#include <gtest/gtest.h>

#include "platform/input/PointerTracker.h"

using namespace ember;

namespace {
struct PointerFixture : testing::Test {
    PointerTracker tracker;
    std::vector<InputEvent> events;
    // Must come before any touch: 0.5 across and 0.25 down become 540 * 0.5 = 270 and 960 * 0.25 =
    // 240.
    void SetUp() override { tracker.SetWindowSize(540, 960); }
};
}  // namespace

TEST_F(PointerFixture, TouchesGetSmallReusedIdsAndWindowPixels) {
    tracker.TouchDown(7001, {0.5f, 0.25f}, events);
    tracker.TouchDown(-42, {0.1f, 0.9f}, events);
    tracker.TouchUp(7001, {0.5f, 0.3f}, events);
    tracker.TouchDown(99, {1.2f, -0.1f}, events);  // outside the window: clamped to its edge
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].pointerId, 1);
    EXPECT_TRUE(events[0].touch);
    EXPECT_EQ(events[0].position, Vec2(270, 240));
    EXPECT_EQ(events[1].pointerId, 2);
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[2].pointerId, 1);
    EXPECT_EQ(events[2].position, Vec2(270, 288));
    EXPECT_EQ(events[3].pointerId, 1) << "a freed id is given out again";
    EXPECT_EQ(events[3].position, Vec2(540, 0));
}

TEST_F(PointerFixture, MovesAndUpsNeedTheirDown) {
    tracker.MouseMove({10, 10}, events);         // hovering: nothing
    tracker.TouchMove(5, {0.5f, 0.5f}, events);  // a finger never put down
    tracker.TouchUp(5, {0.5f, 0.5f}, events);
    tracker.MouseUp({10, 10}, events);
    EXPECT_TRUE(events.empty());

    tracker.MouseDown({10, 20}, events);
    tracker.MouseDown({11, 21}, events);  // a second button: still one pointer
    tracker.MouseMove({30, 40}, events);
    // One up ends the press although two downs came before it, and the count falls back to zero.
    tracker.MouseUp({31, 41}, events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].pointerId, PointerTracker::kMousePointer);
    EXPECT_FALSE(events[0].touch);
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_EQ(events[1].position, Vec2(30, 40));
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(tracker.PressedCount(), 0);
}

TEST_F(PointerFixture, ReleaseAllLiftsEveryPressedPointerWhereItLastWas) {
    tracker.MouseDown({10, 20}, events);
    tracker.TouchDown(3, {0.5f, 0.5f}, events);
    tracker.TouchMove(3, {0.25f, 0.5f}, events);
    events.clear();
    tracker.ReleaseAll(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::PointerUp);
    EXPECT_EQ(events[1].type, InputEventType::PointerUp);
    // The mouse is released first, so the finger is second, at its last move: 540 * 0.25 = 135,
    // 960 * 0.5 = 480.
    EXPECT_EQ(events[1].position, Vec2(135, 480));
    EXPECT_EQ(tracker.PressedCount(), 0);
    events.clear();
    tracker.TouchUp(3, {0.3f, 0.5f}, events);  // the late up after focus came back
    EXPECT_TRUE(events.empty());
}
