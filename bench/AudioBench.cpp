#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Mixer.h"

using namespace ember;

// One second of output (48,000 frames, stereo) drained in 512-frame callbacks with 32 voices
// sounding the game's own clips at assorted pitches, all looping so none drops out.
// Budget: under 5 ms per second of audio.
static void BM_MixThirtyTwoVoicesForOneSecond(benchmark::State& state) {
    const ClipLibrary& library = ClipLibrary::Game();
    const auto names = library.Names();
    Mixer mixer;
    const float pitches[] = {1.0f, 0.8f, 1.25f, 1.5f, 0.5f, 1.1f, 2.0f, 0.95f};
    for (int i = 0; i < 32; ++i) {
        VoiceId v = mixer.CreateVoice();
        mixer.SetClip(v, library.Find(names[i % names.size()]));
        mixer.SetVolume(v, 0.05f);
        mixer.SetPitch(v, pitches[i % 8]);
        mixer.SetLoop(v, true);
        mixer.Play(v);
    }
    constexpr int kCallback = 512, kFrames = Mixer::kSampleRate;
    std::vector<float> out(kCallback * 2);
    for (auto _ : state) {
        for (int done = 0; done < kFrames; done += kCallback) {
            mixer.Mix(out.data(), std::min(kCallback, kFrames - done), 2);
            benchmark::ClobberMemory();
        }
    }
    state.counters["voices"] = mixer.PlayingCount();
}
BENCHMARK(BM_MixThirtyTwoVoicesForOneSecond)->Unit(benchmark::kMillisecond);

// Building every clip in data/sounds/ from its description, as a run does once at start.
static void BM_SynthesiseGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        ClipLibrary library;
        library.LoadDirectory(ClipLibrary::GameDirectory());
        benchmark::DoNotOptimize(library.Find("theme"));
    }
}
BENCHMARK(BM_SynthesiseGameSounds)->Unit(benchmark::kMillisecond);
