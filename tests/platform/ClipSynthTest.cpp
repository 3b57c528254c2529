#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/ClipSynth.h"

using namespace ember;

namespace {

// The check here is not fatal: on a failure the parser's message is printed and a null clip is
// returned, so a caller that needs the clip must stop by itself, as the ASSERT_TRUE(clip) lines
// do.
std::shared_ptr<const AudioClip> Build(const std::string& text) {
    auto result = ClipSynth::FromText(text, "test", "test.json");
    EXPECT_TRUE(result) << result.error;
    return result.clip;
}

// The window is half open and cut to the clip, so it may begin before frame 0 or run past the end.
// A window with nothing in it gives 0, the same as silence.
float Peak(const AudioClip& clip, int from, int to) {
    float peak = 0;
    for (int i = std::max(0, from); i < std::min(to, clip.Frames()); ++i)
        peak = std::max(peak, std::abs(clip.samples()[i]));
    return peak;
}

// A cycle counts where one sample is below zero and the next is at or above it, so a 200 Hz tone
// gives about 10 in 50 ms. The loop starts at from + 1 because it reads the sample before. Unlike
// Peak it does not cut the window: from must be at least 0 and to at most Frames().
int UpwardZeroCrossings(const AudioClip& clip, int from, int to) {
    int n = 0;
    for (int i = from + 1; i < to; ++i) n += clip.samples()[i - 1] < 0 && clip.samples()[i] >= 0;
    return n;
}

// An integer, so the tests multiply before they divide: kRate * 3 / 10 is 0.3 s, while 3 / 10 *
// kRate would be 0.
constexpr int kRate = AudioClip::kSampleRate;

}  // namespace

TEST(ClipSynth, LayersSitOnTheTimelineAndTheClipEndsSilent) {
    auto clip = Build(R"({
        // comments are allowed in sound files
        "layers": [
            { "type": "tone", "wave": "square", "freq": 440, "start": 0.1, "duration": 0.2 },
            { "type": "noise", "duration": 0.05, "gain": 0.5 }
        ]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "test");
    // The clip ends with its last layer, whatever the order in the list: the tone starts at 0.1 s
    // and lasts 0.2 s, which gives 0.3 s. The noise, second in the list, starts at 0 because it
    // names no start.
    EXPECT_EQ(clip->Frames(), kRate * 3 / 10);
    EXPECT_FLOAT_EQ(clip->Length(), 0.3f);
    EXPECT_GT(Peak(*clip, 0, kRate / 20), 0.2f);               // the noise burst
    // Compared with exactly zero: no layer covers this stretch, so nothing may leak into it. The +
    // 1 leaves out the frame on the border where the burst ends.
    EXPECT_EQ(Peak(*clip, kRate / 20 + 1, kRate / 10), 0.0f);  // the gap before the tone
    EXPECT_GT(Peak(*clip, kRate / 10, kRate * 3 / 10), 0.8f);  // the tone
    EXPECT_EQ(clip->samples().back(), 0.0f);
}

TEST(ClipSynth, EnvelopesHoldTheirLevelsAndEndAtZero) {
    // Each envelope is probed at two times within a 0.4 s tone at full gain, so the peak near a
    // time is the envelope's level there.
    struct Case {
        const char* envelope;
        float early, earlyLevel;  // a time (s) and the expected peak near it
        float late, lateLevel;
    };
    // In the first case attack ends at 0.05 s at full level, decay reaches 0.5 at 0.1 s and
    // release begins at 0.4 - 0.1 = 0.3 s, so 0.25 s falls in the sustain. In the second, 0.025 s
    // is a quarter of the attack, hence 0.25. The third falls by e^(-t / 0.05) after its attack: 2
    // ms later that is 0.96, and 49 ms later about 0.37. The last value is (e^-0.2 - e^-0.4) / (1
    // - e^-0.4) = 0.45.
    const Case cases[] = {
        {R"({ "type": "adsr", "attack": 0.05, "decay": 0.05, "sustain": 0.5, "release": 0.1 })", 0.05f, 1.0f,
         0.25f, 0.5f},
        {R"({ "type": "adsr", "attack": 0.1, "sustain": 1, "release": 0 })", 0.025f, 0.25f, 0.3f, 1.0f},
        {R"({ "type": "exp", "attack": 0.001, "decay": 0.05 })", 0.003f, 0.96f, 0.05f, 0.37f},
        // A long time constant is bent down to reach zero at the end: 0.45 at 0.2 s, not 0.82.
        {R"({ "type": "exp", "decay": 1.0 })", 0.0f, 1.0f, 0.2f, 0.45f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.envelope);
        auto clip = Build(
            std::string(R"({"layers": [{ "type": "tone", "freq": 1000, "duration": 0.4, "envelope": )") +
            c.envelope + "}]}");
        ASSERT_TRUE(clip);
        // The 48 frames span a whole cycle of the 1000 Hz tone at rates up to 48000, so a crest
        // falls inside and the peak shows the level, not the phase. For t = 0 the window begins at
        // -24, which Peak cuts off.
        auto around = [&](float t) { return Peak(*clip, int(t * kRate) - 24, int(t * kRate) + 24); };
        EXPECT_NEAR(around(c.early), c.earlyLevel, 0.06f);
        EXPECT_NEAR(around(c.late), c.lateLevel, 0.06f);
        // Lands on zero, gliding down (even with no release), so the end does not click.
        EXPECT_EQ(clip->samples().back(), 0.0f);
        EXPECT_LT(Peak(*clip, clip->Frames() - 24, clip->Frames()), 0.3f);
    }
}

TEST(ClipSynth, FrequencySweepsMoveThePitch) {
    struct Case {
        const char* sweep;
        int startHz, endHz;
    };
    // A bend multiplies the start frequency: 200 * 0.5 ends at 100 Hz. The last case has no sweep,
    // so its pitch must stay put.
    const Case cases[] = {
        {R"("freqEnd": 800)", 200, 800},
        {R"("freqEnd": 800, "sweep": "linear")", 200, 800},
        {R"("bend": 0.5)", 200, 100},
        {R"("wave": "saw")", 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        // The sweep text is pasted in as extra fields of the layer, so it must carry no comma at
        // either end. The envelope has no attack or release, which keeps the level up in both
        // measured windows.
        auto clip = Build(std::string(R"({"layers": [{ "type": "tone", "freq": 200, "duration": 1, )") +
                          c.sweep + R"(, "envelope": { "attack": 0, "sustain": 1, "release": 0 } }]})");
        ASSERT_TRUE(clip);
        // Cycles in the first and last 50 ms.
        EXPECT_NEAR(UpwardZeroCrossings(*clip, 0, kRate / 20), c.startHz / 20.0, 2.5);
        // 50 ms is a twentieth of a second, so 800 Hz should give 40 crossings and 100 Hz should
        // give 5. The 2.5 of slack covers a cut cycle at the edge and the pitch moving within the
        // window.
        EXPECT_NEAR(UpwardZeroCrossings(*clip, kRate - kRate / 20, kRate), c.endHz / 20.0, 2.5);
    }
    // Halfway through, a linear sweep has covered half the range; an exponential one is lower.
    auto linear = Build(
        R"({"layers": [{ "type": "tone", "freq": 200, "freqEnd": 800, "sweep": "linear", "duration": 1 }]})");
    // With no "sweep" field the exponential form is expected.
    auto exponential =
        Build(R"({"layers": [{ "type": "tone", "freq": 200, "freqEnd": 800, "duration": 1 }]})");
    // The window is the 0.1 s around the middle. A linear sweep is at (200 + 800) / 2 = 500 Hz
    // there, so 50 cycles; an exponential one is at the geometric mean, sqrt(200 * 800) = 400 Hz,
    // so 40.
    EXPECT_NEAR(UpwardZeroCrossings(*linear, kRate * 9 / 20, kRate * 11 / 20), 50, 3);
    EXPECT_NEAR(UpwardZeroCrossings(*exponential, kRate * 9 / 20, kRate * 11 / 20), 40, 3);
}

TEST(ClipSynth, FiltersShapeNoiseAndSeedsRepeat) {
    // Total step between neighbouring samples divided by total level. The division cancels
    // loudness, so a filter that only made the noise quieter would not lower the result. A silent
    // clip would give 0 / 0.
    auto roughness = [](const AudioClip& clip) {
        double d = 0, e = 0;
        for (int i = 1; i < clip.Frames(); ++i) {
            d += std::abs(clip.samples()[i] - clip.samples()[i - 1]);
            e += std::abs(clip.samples()[i]);
        }
        return d / e;
    };
    auto white = Build(R"({"layers": [{ "type": "noise", "duration": 0.2 }]})");
    auto dark = Build(R"({"layers": [{ "type": "noise", "duration": 0.2, "lowpass": 400 }]})");
    auto again = Build(R"({"layers": [{ "type": "noise", "duration": 0.2 }]})");
    auto other = Build(R"({"layers": [{ "type": "noise", "duration": 0.2, "seed": 7 }]})");
    EXPECT_GT(roughness(*white), 10 * roughness(*dark));
    // Equal sample for sample: noise without a seed must come out the same on every build, and
    // naming another seed must change it.
    EXPECT_EQ(white->samples(), again->samples());
    EXPECT_NE(white->samples(), other->samples());

    // A high-pass well above a low tone removes most of it.
    auto low = Build(R"({"layers": [{ "type": "tone", "freq": 60, "duration": 0.5 }]})");
    auto cut = Build(R"({"layers": [{ "type": "tone", "freq": 60, "duration": 0.5, "highpass": 3000 }]})");
    // Compares 0.1 s to 0.4 s of the 0.5 s clips, away from the start and the end. The cutoff is
    // 50 times the tone's frequency.
    EXPECT_LT(Peak(*cut, kRate / 10, kRate * 4 / 10), 0.1f * Peak(*low, kRate / 10, kRate * 4 / 10));
}

TEST(ClipSynth, MusicLastsItsBeatsAndWrapsIntoASeamlessLoop) {
    // 4 beats at 120 bpm = 2 s; the last note rings a whole beat past the end.
    auto clip = Build(R"({
        "tempo": 120, "beats": 4,
        "tracks": [
            { "instrument": { "type": "tone", "wave": "triangle", "gain": 0.4 },
              "notes": [[0, "C4", 1], [1, "E4", 1, 0.5], [3.5, 440, 1]] },
            { "instrument": { "type": "noise", "highpass": 5000, "envelope": { "type": "exp", "decay": 0.02 } },
              "notes": [[2, null, 0.25]] }
        ]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 2 * kRate);
    // The A4 that starts at beat 3.5 carries on over the first quarter beat, under the C4.
    EXPECT_GT(Peak(*clip, 0, kRate / 8), 0.6f);
    // A beat is 0.5 s, so the E4 sounds from 0.5 s to 1 s. The window from 0.6 s to 0.9 s lies
    // after the wrapped tail, gone at 0.25 s, and before the noise at beat 2, so the E4 is alone:
    // instrument gain 0.4 times note gain 0.5 is 0.2.
    EXPECT_NEAR(Peak(*clip, kRate * 6 / 10, kRate * 9 / 10), 0.2f, 0.02f);  // the quieter E4
    float maxStep = 0;
    const auto& s = clip->samples();
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    // Going from the last sample back to the first is no bigger a step than any inside the loop.
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
}

TEST(ClipSynth, BadDescriptionsNameTheFieldAndProduceNoClip) {
    // A complete, valid tone. Cases built on it contain just the fault under test, so no earlier
    // complaint can hide the expected one.
    const char* tone = R"("type": "tone", "freq": 440, "duration": 0.1)";
    const std::string t(tone);
    // Pairs of input and expected message start. Some rows also fix the order of the checks: with
    // "layer" misspelt, the unknown field is named rather than the missing "layers". In the first
    // row the text is 12 characters long, so the parser stops at column 13, just past its end.
    const std::string cases[][2] = {
        {R"({"layers": [)", "bad.json: malformed JSON: parse error at line 1, column 13"},
        {R"([1, 2])", "bad.json: (top level): must be an object"},
        {R"({})", "bad.json: layers: missing"},
        {R"({"layers": []})", "bad.json: layers: must be a list of at least one layer"},
        {R"({"gain": 2, "layer": []})", "bad.json: layer: unknown field"},
        {R"({"gain": -1, "layers": [{)" + t + "}]}", "bad.json: gain: must be between 0 and 4 (got -1)"},
        {R"({"layers": [{)" + t + R"(, "frq": 3}]})", "bad.json: layers[0].frq: unknown field"},
        {R"({"layers": [{"freq": 440, "duration": 0.1}]})",
         "bad.json: layers[0].type: missing (tone or noise)"},
        {R"({"layers": [{"type": "buzz"}]})",
         R"(bad.json: layers[0].type: unknown layer type "buzz" (expected tone or noise))"},
        {R"({"layers": [{)" + t + R"(, "wave": "sqare"}]})",
         R"(bad.json: layers[0].wave: unknown wave "sqare" (expected sine, square, triangle or saw))"},
        {R"({"layers": [{"type": "tone", "duration": 0.1}]})", "bad.json: layers[0].freq: missing"},
        {R"({"layers": [{"type": "tone", "freq": 440}]})", "bad.json: layers[0].duration: missing"},
        {R"({"layers": [{"type": "tone", "freq": 440, "duration": "long"}]})",
         R"(bad.json: layers[0].duration: must be a number (got "long"))"},
        {R"({"layers": [{"type": "tone", "freq": 50000, "duration": 0.1}]})",
         "bad.json: layers[0].freq: must be between 10 and 20000 (got 50000)"},
        {R"({"layers": [{)" + t + R"(, "freqEnd": 200, "bend": 2}]})",
         "bad.json: layers[0].bend: give freqEnd or bend, not both"},
        {R"({"layers": [{)" + t + R"(}, {"type": "noise", "duration": 0.1, "freq": 300}]})",
         "bad.json: layers[1].freq: only tones have it"},
        {R"({"layers": [{)" + t + R"(, "envelope": {"sustain": 1.5}}]})",
         "bad.json: layers[0].envelope.sustain: must be between 0 and 1 (got 1.5)"},
        {R"({"layers": [{)" + t + R"(, "envelope": {"attack": 0.05, "release": 0.08}}]})",
         "bad.json: layers[0].envelope: attack + decay + release (0.13 s) are longer than the layer (0.1 s)"},
        {R"({"layers": [{)" + t + R"(, "envelope": {"type": "exp"}}]})",
         "bad.json: layers[0].envelope.decay: missing"},
        {R"({"layers": [{)" + t + R"(, "envelope": {"type": "exp", "decay": 0.1, "sustain": 1}}]})",
         "bad.json: layers[0].envelope.sustain: unknown field"},
        {R"({"layers": [{"type": "tone", "freq": 440, "start": 9.5, "duration": 1}]})",
         "bad.json: layers[0]: ends after 10 s"},
        {R"({"tempo": 120, "layers": [{)" + t + "}]}",
         "bad.json: tempo: only music (a sound with tracks) has it"},
        {R"({"tempo": 120, "beats": 4, "tracks": []})",
         "bad.json: tracks: must be a list of at least one track"},
        {R"({"tempo": 120, "tracks": [{"instrument": {"type": "tone"}, "notes": [[0, "C4", 1]]}]})",
         "bad.json: beats: missing"},
        {R"({"tempo": 120, "beats": 4, "tracks": [{"instrument": {"type": "tone", "freq": 3}, "notes": [[0, "C4", 1]]}]})",
         "bad.json: tracks[0].instrument.freq: set by each note, not by the instrument"},
        {R"({"tempo": 120, "beats": 4, "tracks": [{"instrument": {"type": "tone"}, "notes": [[0, "C4", 1], [1, "H4", 1]]}]})",
         R"(bad.json: tracks[0].notes[1][1]: unknown note name "H4")"},
        {R"({"tempo": 120, "beats": 4, "tracks": [{"instrument": {"type": "tone"}, "notes": [[4, "C4", 1]]}]})",
         "bad.json: tracks[0].notes[0][0]: must start before the loop ends at beat 4 (got 4)"},
        {R"({"tempo": 120, "beats": 4, "tracks": [{"instrument": {"type": "noise"}, "notes": [[0, "C4", 1]]}]})",
         R"(bad.json: tracks[0].notes[0][1]: a noise instrument takes null here (got "C4"))"},
        {R"({"tempo": 120, "beats": 4, "tracks": [{"instrument": {"type": "tone"}, "notes": [[0, "C4"]]}]})",
         R"(bad.json: tracks[0].notes[0]: must be [beat, pitch, beats] or [beat, pitch, beats, gain] (got [0,"C4"]))"},
        {R"({"tempo": 120, "beats": 4, "layers": [{)" + t + R"(}], "tracks": []})",
         "bad.json: tracks: a sound has layers (an effect) or tracks (music), not both"},
    };
    for (const auto& [text, error] : cases) {
        auto result = ClipSynth::FromText(text, "bad", "bad.json");
        EXPECT_FALSE(result) << text;
        // Only the start is compared, which leaves room for further detail after the expected
        // text, such as the parser's own wording. A message shorter than expected still fails,
        // since substr then returns just what there is.
        EXPECT_EQ(result.error.substr(0, error.size()), error) << text << "\n  gave: " << result.error;
    }
}

TEST(ClipSynth, FromFileReportsAnUnreadableFile) {
    auto missing = ClipSynth::FromFile("/nonexistent/Nothing.json");
    EXPECT_FALSE(missing);
    // With no JSON to point into, the message is the path and the reason, compared whole.
    EXPECT_EQ(missing.error, "/nonexistent/Nothing.json: cannot be read");
}

TEST(ClipSynth, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz;
    };
    // C4 lies 9 semitones below A4: 440 * 2^(-9/12) = 261.63. A#4 and Bb4 are one pitch under two
    // names. A result of 0 means "not a note": a letter outside A to G, no octave, a two-digit
    // octave or a lower-case letter.
    const Case cases[] = {{"A4", 440.0f}, {"A3", 220.0f}, {"C4", 261.63f}, {"A#4", 466.16f}, {"Bb4", 466.16f},
                          {"E2", 82.41f}, {"H4", 0.0f},   {"C", 0.0f},     {"C44", 0.0f},    {"c4", 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(SoundDescription::NoteFrequency(c.name), c.hz, 0.01f) << c.name;
}
