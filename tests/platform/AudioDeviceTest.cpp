#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/log/Log.h"

using namespace ember;

namespace {

std::shared_ptr<const AudioClip> Tenth() {
    return std::make_shared<const AudioClip>("tenth", std::vector<float>(Mixer::kSampleRate / 10, 0.5f));
}

// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, had_ = true;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had_)
            ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::string old_;
    bool had_ = false;
};

// Runs the same voice script on any device: one-shots end in game time, loops carry on.
void ExpectVoicesFollowGameTime(AudioDevice& device) {
    Mixer& mixer = device.mixer();
    VoiceId once = mixer.CreateVoice(), fast = mixer.CreateVoice(), looped = mixer.CreateVoice();
    for (VoiceId v : {once, fast, looped}) mixer.SetClip(v, Tenth());
    mixer.SetPitch(fast, 2.0f);
    mixer.SetLoop(looped, true);
    for (VoiceId v : {once, fast, looped}) mixer.Play(v);

    for (int frame = 0; frame < 2; ++frame) device.Update(1.0f / 60);
    EXPECT_TRUE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(fast));
    EXPECT_NEAR(mixer.Position(once), 1.0 / 30, 1e-4);
    device.Update(0.03f);  // 0.063 s: the double-speed voice has run its 0.05 s
    EXPECT_TRUE(mixer.IsPlaying(once));
    EXPECT_FALSE(mixer.IsPlaying(fast));
    device.Update(0.04f);  // 0.103 s
    EXPECT_FALSE(mixer.IsPlaying(once));
    for (int frame = 0; frame < 600; ++frame) device.Update(1.0f / 60);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_LT(mixer.Position(looped), 0.1);
    mixer.Play(once);  // and a finished one-shot plays again
    EXPECT_TRUE(mixer.IsPlaying(once));
}

}  // namespace

TEST(AudioDevice, HeadlessRunsGetTheSilentDevice) {
    auto device = AudioDevice::Create(/*headless=*/true);
    EXPECT_FALSE(device->IsAudible());
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(device.get()), nullptr);
    ExpectVoicesFollowGameTime(*device);
}

TEST(AudioDevice, WithoutAnOutputSdlFallsBackToSilenceWithOneWarning) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    SdlAudioDevice device;
    EXPECT_FALSE(device.IsAudible());
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Audio: no sound output (", 0), 0u) << warnings[0];
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    ExpectVoicesFollowGameTime(device);
}

TEST(AudioDevice, SdlOutputDrainsTheMixerFromItsOwnThread) {
    AudioDriver driver("dummy");
    SdlAudioDevice device;
    if (!device.IsAudible()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_GT(device.BufferFrames(), 0);
    Mixer& mixer = device.mixer();
    VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, Tenth());
    mixer.Play(v);
    device.Update(10.0f);  // game time does not move a real output
    // The callback, not the game, ends the sound; wait for it (bounded, not measured).
    for (int i = 0; i < 500 && mixer.IsPlaying(v); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(mixer.IsPlaying(v));
}
