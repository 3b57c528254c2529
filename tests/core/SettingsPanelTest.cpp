#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "platform/scene/World.h"

namespace emberwood::test {

class SettingsPanelTest : public GameSceneFixture {
  protected:
    SettingsPanel& Panel() const { return *world->Find("UI")->GetComponent<SettingsPanel>(); }
    bool Shown(const std::string& path) const { return world->Find(path) != nullptr; }
    ember::Rgba8 SwitchColour(const std::string& row) const {
        return world->Find("UI/Settings/Box/" + row + "/Switch")->GetComponent<ember::Image>()->color;
    }
};

// The button opens the panel and the game stands still under it; its switches turn music,
// sounds and vibration off and on and show it; Escape and "Play on" close it and the game
// goes on at the speed it had.
TEST_F(SettingsPanelTest, OpensPausesSwitchesAndClosesAgain) {
    EXPECT_TRUE(world->sceneHandlesEscape);
    EXPECT_FALSE(Shown("UI/Settings"));
    world->clock().timeScale = 2;
    Tap("UI/SettingsButton");
    Frames(1);
    ASSERT_TRUE(Panel().IsOpen());
    EXPECT_TRUE(Shown("UI/Settings"));
    EXPECT_FALSE(Shown("UI/InGamePanel/Joystick"));
    const double before = world->clock().time;
    Frames(30);
    EXPECT_EQ(world->clock().time, before);

    const AudioManager& audio = GameManager::instance->audioManager;
    struct Case {
        const char* row;
        std::function<bool()> on;
    } cases[] = {
        {"Music", [&] { return !audio.IsMusicMuted(); }},
        {"Sounds", [&] { return !audio.IsSoundMuted(); }},
        {"Vibration", [&] { return GameManager::instance->hapticManager.hapticsEnabled; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(c.on());
        EXPECT_EQ(SwitchColour(c.row), Panel().onColor);
        Tap(std::string("UI/Settings/Box/") + c.row + "/Switch");
        EXPECT_FALSE(c.on());
        EXPECT_EQ(SwitchColour(c.row), Panel().offColor);
    }
    // A touch on the shade beside the box walks nobody and closes nothing.
    Tap("UI/Settings");
    EXPECT_TRUE(Panel().IsOpen());

    Press(ember::Key::Escape);
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_TRUE(Shown("UI/InGamePanel/Joystick"));
    EXPECT_EQ(world->clock().timeScale, 2);
    Frames(1);
    EXPECT_GT(world->clock().time, before);
    EXPECT_TRUE(audio.IsMusicMuted());  // closing keeps what was switched

    Press(ember::Key::Escape);
    EXPECT_TRUE(Panel().IsOpen());
    Tap("UI/Settings/Box/Play");
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_FALSE(world->quitRequested);
    Tap("UI/SettingsButton");
    Tap("UI/Settings/Box/Quit");
    EXPECT_TRUE(world->quitRequested);
}

}  // namespace emberwood::test
