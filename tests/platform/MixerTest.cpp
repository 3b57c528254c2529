/*
 * Drives a Mixer by hand, without an audio device: voices play clips whose samples are known, Mix
 * renders a buffer, and the tests compare it with values worked out from the clip, volume and
 * pitch. Time moves only when Mix is called, so a result whose value is dropped still advances the
 * voices and lets a volume glide finish. The last test instead mixes on a second thread while
 * voices change on the first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"

using namespace ember;

namespace {

// With a flat clip each output sample is simply value times the gains, wherever the voice is.
std::shared_ptr<const AudioClip> Constant(int frames, float value) {
    return std::make_shared<const AudioClip>("constant", std::vector<float>(frames, value));
}

// Sample i holds i / 10000, so the output tells exactly where in the clip a voice was.
std::shared_ptr<const AudioClip> Ramp(int frames) {
    // Up to 10001 frames stay within 1.0; a longer ramp would be clipped by the mixer and no
    // longer tell the position.
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = i / 10000.0f;
    return std::make_shared<const AudioClip>("ramp", std::move(s));
}

struct MixerFixture : ::testing::Test {
    Mixer mixer;

    // The voice is set up but silent until the test calls Play.
    VoiceId Voice(std::shared_ptr<const AudioClip> clip, float volume = 1, float pitch = 1,
                  bool loop = false) {
        VoiceId v = mixer.CreateVoice();
        mixer.SetClip(v, std::move(clip));
        mixer.SetVolume(v, volume);
        mixer.SetPitch(v, pitch);
        mixer.SetLoop(v, loop);
        return v;
    }
    std::vector<float> Mix(int frames, int channels = 1) {
        // Prefilled with -9, which no mix can produce, so a sample that Mix leaves unwritten shows
        // up.
        std::vector<float> out(static_cast<size_t>(frames) * channels, -9.0f);
        mixer.Mix(out.data(), frames, channels);
        return out;
    }
};

}  // namespace

// 0.5 * 0.5 + 0.5 * 0.25 = 0.375, the same in mono and in both channels of stereo.
TEST_F(MixerFixture, VoicesSumAtTheirVolumesIntoEveryChannel) {
    VoiceId a = Voice(Constant(1000, 0.5f), 0.5f);
    VoiceId b = Voice(Constant(1000, 0.5f), 0.25f);
    mixer.Play(a);
    mixer.Play(b);
    for (int channels : {1, 2}) {
        auto out = Mix(100, channels);
        for (float s : out) ASSERT_FLOAT_EQ(s, 0.375f);
    }
    // Out-of-range settings are clamped, and the sum is clipped rather than wrapping.
    mixer.SetVolume(a, 3.0f);
    mixer.SetVolume(b, 3.0f);
    VoiceId c = Voice(Constant(1000, 0.5f));
    mixer.Play(c);
    Mix(10);  // the first mix glides up to the new volumes
    EXPECT_FLOAT_EQ(mixer.Volume(a), 1.0f);
    // Three voices at full volume sum to 1.5, which is clipped to 1.
    for (float s : Mix(10)) ASSERT_FLOAT_EQ(s, 1.0f);

    // The master volume applies before the clipping: 1.5 * 0.5 = 0.75. Clipping first would give
    // 0.5.
    mixer.SetMasterVolume(0.5f);
    Mix(10);
    for (float s : Mix(10)) ASSERT_FLOAT_EQ(s, 0.75f);
}

TEST_F(MixerFixture, AVolumeChangeGlidesAcrossOneBufferInsteadOfStepping) {
    VoiceId v = Voice(Constant(10000, 1.0f), 1.0f, 1, true);
    mixer.Play(v);
    Mix(64);
    mixer.SetVolume(v, 0.0f);
    // The glide takes as long as the buffer it falls in, so halfway through these 1000 frames the
    // volume is halfway down.
    auto out = Mix(1000);
    EXPECT_NEAR(out.front(), 1.0f, 0.01f);
    EXPECT_NEAR(out[500], 0.5f, 0.01f);
    EXPECT_NEAR(out.back(), 0.0f, 0.01f);
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i], out[i - 1]);
    for (float s : Mix(100)) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(v));  // volume 0 is not stopped
}

TEST_F(MixerFixture, PitchIsThePlaybackRate) {
    struct Case {
        float pitch;
        int framesUntilEnd;
    };
    for (const Case c : {Case{1.0f, 600}, Case{2.0f, 300}, Case{0.5f, 1200}, Case{1.5f, 400}}) {
        SCOPED_TRACE(c.pitch);
        VoiceId v = Voice(Ramp(600), 1, c.pitch);
        mixer.Play(v);
        // Stops one frame short of the end, to pin down the exact frame where the voice finishes:
        // 600 clip frames at pitch 1.5 last 400 output frames, so it plays after 399 and not after
        // 400.
        auto out = Mix(c.framesUntilEnd - 1);
        EXPECT_TRUE(mixer.IsPlaying(v));
        for (int i = 0; i < c.framesUntilEnd - 1; i += 37)
            EXPECT_NEAR(out[i], i * c.pitch / 10000.0f, 1e-4f) << i;
        Mix(1);
        EXPECT_FALSE(mixer.IsPlaying(v));
        mixer.DestroyVoice(v);
    }
}

TEST_F(MixerFixture, ANonLoopingVoiceEndsIntoSilence) {
    VoiceId v = Voice(Constant(300, 0.5f));
    mixer.Play(v);
    auto out = Mix(512, 2);
    for (int i = 0; i < 300 * 2; ++i) ASSERT_FLOAT_EQ(out[i], 0.5f) << i;
    for (int i = 300 * 2; i < 512 * 2; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(mixer.IsPlaying(v));
    // A voice that runs out also rewinds.
    EXPECT_EQ(mixer.Position(v), 0.0);
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(MixerFixture, ALoopingVoiceWrapsWithoutAGap) {
    VoiceId v = Voice(Ramp(100), 1, 1, true);
    mixer.Play(v);
    // Two and a half passes: output frame 249 is clip frame 49, and the next to be read is 50.
    // Position is in seconds, hence the factor kSampleRate.
    auto out = Mix(250);
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_NEAR(out[99], 0.0099f, 1e-6f);
    EXPECT_NEAR(out[100], 0.0f, 1e-6f);
    EXPECT_NEAR(out[249], 0.0049f, 1e-6f);
    EXPECT_NEAR(mixer.Position(v) * Mixer::kSampleRate, 50.0, 1e-6);
    // Across many buffers and an odd rate the position stays inside the clip.
    mixer.SetPitch(v, 1.37f);
    // 50 * 333 * 1.37 is about 22800 clip frames, some 228 passes.
    for (int i = 0; i < 50; ++i) Mix(333);
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_LT(mixer.Position(v) * Mixer::kSampleRate, 100.0);
    // Clearing the loop lets the current pass run out; 100 output frames cover 137 clip frames,
    // enough to reach the end from anywhere.
    mixer.SetLoop(v, false);
    Mix(100);
    EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(MixerFixture, StopFadesOutQuicklyAndPlayRestartsFromTheStart) {
    VoiceId v = Voice(Ramp(5000));
    mixer.Play(v);
    Mix(1000);
    mixer.Stop(v);
    // Reported as stopped at once, although the fade is still to be heard.
    EXPECT_FALSE(mixer.IsPlaying(v));
    auto fade = Mix(Mixer::kFadeFrames + 100);
    EXPECT_NEAR(fade[0], 0.1f, 1e-4f);  // picks up where it was: no jump to silence
    // The ramp itself is rising here, so a steady fall shows that the fade outweighs it.
    for (int i = 1; i < Mixer::kFadeFrames; ++i) ASSERT_LT(fade[i], fade[i - 1]);
    for (int i = Mixer::kFadeFrames; i < Mixer::kFadeFrames + 100; ++i) ASSERT_EQ(fade[i], 0.0f);

    mixer.Play(v);
    Mix(2000);
    EXPECT_NEAR(mixer.Position(v) * Mixer::kSampleRate, 2000.0, 1e-6);
    mixer.Play(v);  // already playing: back to the start
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_EQ(mixer.Position(v), 0.0);
    auto out = Mix(Mixer::kFadeFrames + 100);
    // The old position fades under the new start, then only the new one sounds.
    EXPECT_NEAR(out[0], 0.2f, 1e-4f);
    for (int i = Mixer::kFadeFrames; i < Mixer::kFadeFrames + 100; ++i)
        ASSERT_NEAR(out[i], i / 10000.0f, 1e-6f);
}

TEST_F(MixerFixture, PlayNeedsAClipAndChangingTheClipStops) {
    VoiceId v = mixer.CreateVoice();
    mixer.Play(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.SetClip(v, std::make_shared<const AudioClip>());
    mixer.Play(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.SetClip(v, Constant(100, 0.5f));
    mixer.Play(v);
    EXPECT_TRUE(mixer.IsPlaying(v));
    mixer.SetClip(v, Constant(100, 0.25f));
    EXPECT_FALSE(mixer.IsPlaying(v));
    // The voice was never mixed before the swap, so there is nothing to fade and silence is exact
    // from the first sample.
    for (float s : Mix(50)) ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerFixture, StaleAndInvalidHandlesDoNothing) {
    VoiceId old = Voice(Constant(1000, 0.5f));
    mixer.DestroyVoice(old);
    VoiceId reused = Voice(Constant(1000, 0.5f));
    // The slot is handed out again, so a handle must differ by more than its slot for the old one
    // to be told from the new.
    ASSERT_EQ(reused.slot, old.slot);
    EXPECT_FALSE(mixer.Exists(old));
    mixer.Play(old);
    mixer.SetVolume(old, 0.1f);
    EXPECT_FALSE(mixer.IsPlaying(reused));
    EXPECT_FLOAT_EQ(mixer.Volume(reused), 1.0f);
    mixer.Play(VoiceId{});
    mixer.Play(VoiceId{9999, 1});
    EXPECT_FALSE(mixer.IsPlaying(VoiceId{}));

    // Must be in place before the mixer runs out of voices, to catch the warning.
    LogCapture log;
    Mixer small(2);
    EXPECT_TRUE(small.CreateVoice().Valid());
    EXPECT_TRUE(small.CreateVoice().Valid());
    EXPECT_FALSE(small.CreateVoice().Valid());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Audio: all 2 voices are in use; a sound stays silent"});
}

// The audio thread mixes without pause while the game thread plays, stops, swaps clips and
// destroys voices. Under the address sanitizer this shows that no mix reads a freed clip.
TEST_F(MixerFixture, MixingRunsSafelyAlongsideTheGameThread) {
    // The only data the threads share besides the mixer, which does its own locking or handover.
    std::atomic<bool> done{false};
    std::atomic<int> mixes{0};
    std::thread audio([&] {
        std::vector<float> out(256 * 2);
        while (!done) {
            mixer.Mix(out.data(), 256, 2);
            for (float s : out)
                if (!(s >= -1.0f && s <= 1.0f)) std::abort();
            ++mixes;
        }
    });
    std::vector<VoiceId> voices;
    for (int i = 0; i < 3000; ++i) {
        // Tops the list up before it is indexed. At most one voice is erased per round, so the
        // list is never empty here and the modulo never divides by zero.
        if (voices.size() < 16)
            voices.push_back(Voice(Constant(200 + i % 700, 0.1f), 1, 0.5f + (i % 5) * 0.5f, i % 3 == 0));
        VoiceId v = voices[i % voices.size()];
        switch (i % 4) {
            case 0:
                mixer.Play(v);
                break;
            case 1:
                mixer.SetClip(v, Constant(50 + i % 300, 0.05f)), mixer.Play(v);
                break;
            case 2:
                mixer.Stop(v);
                break;
            case 3:
                mixer.DestroyVoice(v);
                // The size has not changed since v was picked, so this is the same index and the
                // dead handle leaves the list.
                voices.erase(voices.begin() + static_cast<long>(i % voices.size()));
                break;
        }
        if (i % 100 == 0) std::this_thread::yield();
    }
    while (mixes < 20) std::this_thread::yield();
    done = true;
    // Joined before the cleanup, so the final count is read with no mix running.
    audio.join();
    for (VoiceId v : voices) mixer.DestroyVoice(v);
    EXPECT_EQ(mixer.PlayingCount(), 0);
}
