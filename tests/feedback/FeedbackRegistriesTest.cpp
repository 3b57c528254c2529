/*
 * Checks the three managers that play feedback by name: vibrations, spawned effects and sounds.
 * Each looks its name up in a list of records, and the lists here hold duplicates and gaps to pin
 * down which record wins and which warning a miss gives. The vibration tests build a bare manager,
 * the effect tests add a world with templates, and the sound tests load the game and use the
 * manager it has set up. Warnings are compared as whole lists, so an extra one fails a test.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameWorldFixture.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticManager.h"
#include "feedback/VFX_Manager.h"
#include "platform/haptics/Device.h"

using namespace emberwood;
using ember::Device;
using ember::GameObject;
using ember::Vec3;
using emberwood::test::GameWorldFixture;

namespace {

using HapticRegistry = GameWorldFixture;

TEST_F(HapticRegistry, TheFirstRecordWithTheNameVibratesForItsDuration) {
    HapticManager haptics;
    haptics.haptics = {{"Buzz", 30}, {"Buzz", 90}, {"Tap", 5}};
    haptics.PlayHaptic("Buzz");
    haptics.PlayHaptic("Tap");
    haptics.PlayHaptic("buzz");  // names are case-sensitive
    // The 90 of the second Buzz must not appear, and the miss on "buzz" adds a warning but no
    // vibration.
    EXPECT_EQ(Device::Vibrations(), (std::vector<long long>{30, 5}));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Haptic buzz not found!"}));
}

TEST_F(HapticRegistry, SwitchedOffItIsSilentEvenForUnknownNames) {
    HapticManager haptics;
    haptics.haptics = {{"Tap", 5}};
    haptics.DisableVibration();
    haptics.PlayHaptic("Tap");
    // An unknown name would normally warn; no warning here means the switch is tested before the
    // lookup.
    haptics.PlayHaptic("Nope");
    EXPECT_TRUE(Device::Vibrations().empty());
    EXPECT_TRUE(Warnings().empty());
    haptics.DisableVibration();  // the second call switches it back on
    haptics.PlayHaptic("Tap");
    EXPECT_EQ(Device::Vibrations(), (std::vector<long long>{5}));
}

// Offers two templates under the same name, so a clone's name tells which record was used, and one
// record without a template. The holder is an ordinary object that stays in the scene.
class EffectRegistry : public GameWorldFixture {
  protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        MakeWorld({});
        spark = world->CreateObject("Spark");
        smoke = world->CreateObject("Smoke");
        holder = world->CreateObject("Holder");
        world->MakeTemplate(spark);
        world->MakeTemplate(smoke);
        effects.VFX_Effects = {{"Hit", spark}, {"Hit", smoke}, {"Empty", nullptr}};
    }
    GameObject* spark = nullptr;
    GameObject* smoke = nullptr;
    GameObject* holder = nullptr;
    VFX_Manager effects;
};

TEST_F(EffectRegistry, ClonesTheFirstMatchAtTheTopLevelWhereAsked) {
    GameObject* clone = effects.SpawnVfx("Hit", Vec3(1, 2, 3));
    ASSERT_NE(clone, nullptr);
    // The clone keeps the template's name unchanged, which shows that the first "Hit" record was
    // taken and not Smoke.
    EXPECT_EQ(clone->name, "Spark");
    EXPECT_NE(clone, spark);
    EXPECT_TRUE(clone->activeInHierarchy());
    EXPECT_EQ(clone->transform().parent(), nullptr);
    EXPECT_EQ(clone->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(clone->transform().rotation(), ember::math::FromEuler(Vec3(0)));

    GameObject* turned = effects.SpawnVfx("Hit", Vec3(0, 1, 0), Vec3(90, 0, 0));
    ASSERT_NE(turned, nullptr);
    // Rotations are compared by the angle between them, because rounding may keep them from being
    // exactly equal.
    EXPECT_LT(ember::math::Angle(turned->transform().rotation(), ember::math::FromEuler(Vec3(90, 0, 0))),
              0.01f);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(EffectRegistry, MissingNamesAndTemplatesGiveTheirWarnings) {
    EXPECT_EQ(effects.SpawnVfx("Boom", Vec3(0)), nullptr);
    EXPECT_EQ(effects.SpawnVfx("Boom", Vec3(0), Vec3(0)), nullptr);
    EXPECT_EQ(effects.SpawnVfx("Empty", Vec3(0)), nullptr);
    EXPECT_EQ(effects.SpawnVfx("Empty", Vec3(0), Vec3(0, 45, 0)), nullptr);
    // One warning per call, in call order: both overloads miss the name, then both find a record
    // with a null template.
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{"Vfx Boom Not Found!", "Vfx Boom Not Found!",
                                        "Vfx not attached on Empty", "Fvx not attached on Empty"}));
    EXPECT_EQ(world->Roots().size(), 1u);  // only the holder: nothing was spawned
}

// Works on the audio manager inside the loaded game, so the pointer is good only while that world
// lives. Sources are reached by record index: 0 is the music, 1 is the record "Pickup" finds and 3
// the one "Upgrade" finds.
class SoundRegistry : public GameWorldFixture {
  protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        LoadGame();
        audio = &GameManager::instance->audioManager;
    }
    ember::AudioSource& Source(int record) { return *audio->sounds[record].source; }
    AudioManager* audio = nullptr;
};

TEST_F(SoundRegistry, SetupGivesEveryRecordItsOwnSourceAndStartsTheMusic) {
    auto sources = GameManager::instance->gameObject().GetComponents<ember::AudioSource>();
    ASSERT_EQ(sources.size(), 4u);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const AudioManager::Sound& sound = audio->sounds[i];
        // Components come back in the order of the records, so the same index must lead to the
        // same source.
        EXPECT_EQ(sound.source.Get(), sources[i]);
        EXPECT_EQ(sources[i]->clip, sound.clip);
        EXPECT_FLOAT_EQ(sources[i]->volume, sound.volume);
        EXPECT_EQ(sources[i]->loop, sound.loop);
        EXPECT_FALSE(sources[i]->playOnAwake);
        // Only record 0 may be sounding after loading, and since playOnAwake is off, it was
        // started by an explicit call.
        EXPECT_EQ(sources[i]->isPlaying(), i == 0) << sound.name;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SoundRegistry, OnlyTheFirstRecordWithTheNameIsPlayedOrStopped) {
    audio->PlayAudio("Pickup");
    EXPECT_TRUE(Source(1).isPlaying());
    EXPECT_FALSE(Source(2).isPlaying());
    audio->PlayAudio("Boom");
    audio->StopAudio("Boom");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Sound Boom not found!", "Sound Boom not found!"}));
    // Started directly on the source, so that StopAudio has a second playing record it must leave
    // alone.
    Source(2).Play();
    audio->StopAudio("Pickup");
    EXPECT_FALSE(Source(1).isPlaying());
    EXPECT_TRUE(Source(2).isPlaying());
}

TEST_F(SoundRegistry, PlayingASoundThatIsSoundingRestartsIt) {
    audio->PlayAudio("Upgrade");
    Frames(6);
    ASSERT_TRUE(Source(3).isPlaying());
    // The position has to be clearly past the start first, or the check for a restart below would
    // prove nothing.
    EXPECT_GT(Source(3).time(), 0.05f);
    audio->PlayAudio("Upgrade");
    EXPECT_TRUE(Source(3).isPlaying());
    EXPECT_LT(Source(3).time(), 0.001f);
}

TEST_F(SoundRegistry, MutingSoundsAndMusicKeepsToItsOwnRecords) {
    audio->ToggleSounds();
    EXPECT_TRUE(audio->IsSoundMuted());
    EXPECT_FLOAT_EQ(Source(0).volume, 0.5f);  // the music plays on
    EXPECT_FLOAT_EQ(Source(1).volume, 0);
    EXPECT_FLOAT_EQ(Source(3).volume, 0);
    // A muted sound still plays, silently; unmuting makes the rest of it audible.
    audio->PlayAudio("Upgrade");
    EXPECT_TRUE(Source(3).isPlaying());
    // Just a few frames, so the sound is still running when it is unmuted further down.
    Frames(2);
    audio->ToggleMusic();
    EXPECT_FLOAT_EQ(Source(0).volume, 0);
    // Unmuting the music must not wake the sounds, which are still muted at this point.
    audio->ToggleMusic();
    audio->ToggleMusic();                  // music muted again while sounds are muted
    EXPECT_FLOAT_EQ(Source(1).volume, 0);  // the sounds stay silent
    audio->ToggleSounds();
    EXPECT_FALSE(audio->IsSoundMuted());
    EXPECT_TRUE(Source(3).isPlaying());
    // Unmuting brings back each record's own volume (1, 0.8 and 0.6) rather than one common level.
    EXPECT_FLOAT_EQ(Source(3).volume, 1);
    EXPECT_FLOAT_EQ(Source(1).volume, 0.8f);
    EXPECT_FLOAT_EQ(Source(2).volume, 0.6f);
    EXPECT_FLOAT_EQ(Source(0).volume, 0);  // unmuting sounds leaves the music muted
    audio->ToggleMusic();
    EXPECT_FLOAT_EQ(Source(0).volume, 0.5f);
}

TEST_F(SoundRegistry, RequestsBeforeTheSourcesExistAreSkippedQuietly) {
    AudioManager early;
    // The record exists but its source is null, so the name is found and no "not found" warning is
    // due.
    early.sounds = {{"theme", "theme", 1, 1, true, nullptr}};
    early.PlayAudio("theme");
    early.StopAudio("theme");
    early.ToggleMusic();
    early.ToggleSounds();
    EXPECT_TRUE(Warnings().empty());
    AudioManager noMusic;  // no record named "theme": the music toggle only flips nothing
    noMusic.ToggleMusic();
    EXPECT_FALSE(noMusic.IsMusicMuted());
}

}  // namespace
