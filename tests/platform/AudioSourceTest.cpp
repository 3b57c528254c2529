#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"

using namespace ember;

namespace {

// The game's sounds, read straight from the source tree so no data-folder setting can move them.
const ClipLibrary& Sounds() {
    static const ClipLibrary library = [] {
        ClipLibrary l;
        l.LoadDirectory(EMBER_SOURCE_DIR "/data/sounds");
        return l;
    }();
    return library;
}

struct AudioSources : ::testing::Test {
    World world;
    LogCapture log;
    AudioSystem& audio = world.System<AudioSystem>();
    void SetUp() override { audio.SetLibrary(Sounds()); }

    // The way the game sets its sources up: added at run time, configured, not playing yet.
    AudioSource* Source(const std::string& clip, bool loop = false) {
        auto* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnAwake = false;
        return s;
    }
    void Frames(int n) { world.RunFrames(n, 1.0 / 60); }
};

}  // namespace

TEST_F(AudioSources, AOneShotPlaysForItsLengthInFrameTimeAndALoopCarriesOn) {
    ASSERT_FLOAT_EQ(Sounds().Find("ArrowHIt")->Length(), 0.2f);
    AudioSource* hit = Source("ArrowHIt");
    AudioSource* theme = Source("theme", /*loop=*/true);
    EXPECT_FALSE(audio.device().IsAudible());
    EXPECT_FALSE(hit->isPlaying());
    hit->Play();
    theme->Play();
    EXPECT_TRUE(hit->isPlaying());
    Frames(11);  // 0.183 s
    EXPECT_TRUE(hit->isPlaying());
    EXPECT_NEAR(hit->time(), 11 / 60.0f, 1e-3f);
    Frames(1);  // 0.2 s
    EXPECT_FALSE(hit->isPlaying());
    EXPECT_EQ(hit->time(), 0.0f);

    // The time scale speeds the game up, not the sound.
    world.clock().timeScale = 3;
    hit->Play();
    Frames(6);
    EXPECT_TRUE(hit->isPlaying());
    world.clock().timeScale = 1;

    Frames(60 * 20);  // the theme is a few seconds long: it has wrapped
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_LT(theme->time(), Sounds().Find("theme")->Length());
}

TEST_F(AudioSources, PlayRestartsStopEndsAndPitchSetsTheRate) {
    AudioSource* s = Source("BuildingSpawning");
    s->Play();
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->Play();  // already playing: from the top
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());

    // Twice the rate: a 0.2 s clip is over in 0.1 s. A pitch change while playing counts too.
    AudioSource* fast = Source("ArrowHIt");
    fast->pitch = 2;
    fast->Play();
    Frames(5);
    EXPECT_TRUE(fast->isPlaying());
    Frames(1);
    EXPECT_FALSE(fast->isPlaying());
    fast->pitch = 1;
    fast->Play();
    fast->pitch = 0.5f;
    Frames(23);  // 0.38 s would have ended it at pitch 1
    EXPECT_TRUE(fast->isPlaying());
}

TEST_F(AudioSources, FieldsReachTheVoiceWhilePlaying) {
    AudioSource* s = Source("MeatTouchesBBQ");
    s->volume = 0.6f;
    s->Play();
    Mixer& mixer = audio.mixer();
    EXPECT_FLOAT_EQ(mixer.Volume(s->voice()), 0.6f);
    // Muting a playing sound keeps it playing at volume 0; unmuting makes the rest audible.
    s->volume = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(mixer.Volume(s->voice()), 0.0f);
    EXPECT_TRUE(s->isPlaying());
    s->volume = 0.6f;
    s->loop = true;
    Frames(1);
    EXPECT_FLOAT_EQ(mixer.Volume(s->voice()), 0.6f);
    EXPECT_TRUE(mixer.Loop(s->voice()));
    Frames(120);
    EXPECT_TRUE(s->isPlaying());
    // A new clip stops the old one.
    s->clip = "Upgrade";
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer.Clip(s->voice())->name(), "Upgrade");
}

TEST_F(AudioSources, EnablingPlaysOnAwakeDisablingStopsAndDestroyingFreesTheVoice) {
    GameObject* o = world.CreateObject("Jukebox");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = "MoneyPickup";
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->voice().Valid());
    EXPECT_TRUE(audio.sources().empty());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());

    // A clone copies the settings and has a voice of its own.
    GameObject* copy = world.Instantiate(*o);
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_EQ(c->clip, "MoneyPickup");
    EXPECT_TRUE(c->isPlaying());
    EXPECT_NE(c->voice(), s->voice());
    s->Stop();
    EXPECT_TRUE(c->isPlaying());

    world.Destroy(o);
    world.Destroy(copy);
    Frames(1);
    EXPECT_TRUE(audio.sources().empty());
    EXPECT_EQ(audio.mixer().PlayingCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSources, MissingSoundsAndDisabledSourcesWarnAndStaySilent) {
    AudioSource* s = Source("ArrowHit");  // the game's sound is "ArrowHIt"
    for (int i = 0; i < 10; ++i) {
        s->Play();
        Frames(1);
    }
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"AudioSource on Speaker: no sound named \"ArrowHit\""});
    log.Clear();

    s->clip = "";
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Lines().empty());

    s->clip = "Upgrade";
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"AudioSource on Speaker: cannot play while disabled"});
}

TEST_F(AudioSources, SceneDataSetsEveryFieldAndTheWorldCanEndWhilePlaying) {
    RegisterAudioTypes();
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneText(world, R"({"objects": [
        {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "theme", "volume": 0.4, "pitch": 1.25, "loop": true}]},
        {"name": "Quiet", "components": [
            {"type": "AudioSource", "clip": "Upgrade", "playOnAwake": false}]}
    ]})",
                                           "scene.json", error))
        << error;
    auto* music = world.Find("Music")->GetComponent<AudioSource>();
    auto* quiet = world.Find("Quiet")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_FLOAT_EQ(audio.mixer().Volume(music->voice()), 0.4f);
    EXPECT_FLOAT_EQ(audio.mixer().Pitch(music->voice()), 1.25f);
    EXPECT_TRUE(audio.mixer().Loop(music->voice()));

    ASSERT_FALSE(SceneLoader::LoadSceneText(world, R"({"objects": [
        {"name": "Bad", "components": [{"type": "AudioSource", "volume": "loud"}]}]})",
                                            "bad.json", error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("volume"), std::string::npos) << error;
    // The fixture's world now goes away with the music still playing.
}
