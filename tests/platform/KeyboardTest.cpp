/*
 * Drives the keyboard state as a frame loop would: BeginFrame opens a frame, Press and Release
 * feed in events, and the queries read the result. Down and up last until the next BeginFrame,
 * while held lasts until Release. The name tests need no such state.
 */
#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"

using namespace ember;

// Keyboard is static and shared by the whole process, so it is reset on both sides of a test and
// no held key leaks into the next.
class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override { Keyboard::Reset(); }
    void TearDown() override { Keyboard::Reset(); }
};

TEST_F(KeyboardTest, PressIsDownForOneFrameAndHeldUntilReleased) {
    Keyboard::BeginFrame();
    Keyboard::Press(Key::R);
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::R));
    EXPECT_TRUE(Keyboard::GetKey(Key::R));
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::K));
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::L));

    Keyboard::BeginFrame();
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::R));
    EXPECT_TRUE(Keyboard::GetKey(Key::R));

    Keyboard::Release(Key::R);
    EXPECT_TRUE(Keyboard::GetKeyUp(Key::R));
    EXPECT_FALSE(Keyboard::GetKey(Key::R));
    Keyboard::BeginFrame();
    EXPECT_FALSE(Keyboard::GetKeyUp(Key::R));
}

TEST_F(KeyboardTest, TapWithinOneFrameIsStillSeen) {
    Keyboard::BeginFrame();
    Keyboard::Press(Key::K);
    Keyboard::Release(Key::K);
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::K));
    EXPECT_TRUE(Keyboard::GetKeyUp(Key::K));
    EXPECT_FALSE(Keyboard::GetKey(Key::K));
}

TEST_F(KeyboardTest, OutOfRangeKeysAreIgnored) {
    Keyboard::Press(Key::Count);
    Keyboard::Press(static_cast<Key>(-1));
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::Count));
    EXPECT_FALSE(Keyboard::GetKey(static_cast<Key>(-1)));
}

TEST(KeyNames, RoundTripAndAcceptLowerCaseLetters) {
    for (int i = 0; i < kKeyCount; ++i) {
        Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << i;
    }
    EXPECT_EQ(KeyName(Key::L), "L");
    EXPECT_EQ(KeyName(Key::Escape), "Escape");
    EXPECT_EQ(KeyFromName("r"), Key::R);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("Left"), Key::Left);
    // Only letters are matched regardless of case; longer names must match exactly.
    EXPECT_EQ(KeyFromName("left"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
    EXPECT_EQ(KeyFromName("F13"), std::nullopt);
}
