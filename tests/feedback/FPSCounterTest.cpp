/*
 * Loads a one-label HUD from scene text and steps frames of chosen length, so the rate the counter
 * writes is known in advance.
 */
#include <gtest/gtest.h>

#include "core/GameWorldFixture.h"
#include "feedback/FPSCounter.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

class FrameRateCounter : public GameWorldFixture {
  protected:
    FPSCounter* Load(bool display) {
        MakeWorld({});
        std::string error;
        // FPSDisplayTxt names the path of the object the counter itself sits on, so hiding that
        // object hides the label too.
        std::string scene = R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "FPS", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "--"},
              {"type": "FPSCounter", "displayFPS": )" +
                            std::string(display ? "true" : "false") +
                            R"(, "FPSDisplayTxt": "HUD/FPS"}]}]}]})";
        EXPECT_TRUE(ember::SceneLoader::LoadSceneText(*world, scene, "fps.json", error)) << error;
        counter = world->Roots()[0]->transform().GetChild(0)->gameObject().GetComponent<FPSCounter>();
        label = counter->FPSDisplayTxt.Get();
        return counter;
    }
    FPSCounter* counter = nullptr;
    ember::Text* label = nullptr;
};

TEST_F(FrameRateCounter, ShowsTheRateOfOneFrameEveryHalfSecond) {
    Load(true);
    // 31 frames of 0.016 s make 0.496 s, just short of the half second; two more reach 0.528 s.
    Frames(31, 0.016);  // the first value is due half a second after the start
    EXPECT_EQ(label->text, "--");
    Frames(2, 0.016);
    EXPECT_EQ(label->text, "62 FPS");  // 1 / 0.016 = 62.5, shown as 62
    EXPECT_FLOAT_EQ(counter->fps, 62);
    // 0.8 s is long enough for another update to fall among the slower frames: 1 / 0.04 = 25.
    Frames(20, 0.04);
    EXPECT_EQ(label->text, "25 FPS");
}

TEST_F(FrameRateCounter, CountsRealFramesWhateverTheTimeScale) {
    Load(true);
    world->clock().timeScale = 0;
    Frames(40, 0.02);
    EXPECT_EQ(label->text, "50 FPS");
    world->clock().timeScale = 3;
    // Scaled time would give 1 / 0.075, about 13, instead of 1 / 0.025 = 40.
    Frames(40, 0.025);
    EXPECT_EQ(label->text, "40 FPS");
}

TEST_F(FrameRateCounter, SwitchedOffItHidesFromTheFirstFrameAndWritesNothing) {
    Load(false);
    EXPECT_TRUE(counter->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(counter->gameObject().activeSelf());
    Frames(120);
    EXPECT_EQ(label->text, "--");
}

}  // namespace
