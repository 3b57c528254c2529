#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/sceneio/DataFile.h"

namespace ember {

namespace {

using Desc = SoundDescription;
constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTau = 6.283185307179586;

// Softens the jumps of square and saw waves so high notes do not alias into harsh whistles.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Desc::Wave wave, double phase, double dt) {
    switch (wave) {
        case Desc::Wave::Sine:
            return std::sin(kTau * phase);
        case Desc::Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            return v + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        }
        case Desc::Wave::Triangle: {
            // Shifted a quarter turn so it starts at zero like the sine.
            double p = std::fmod(phase + 0.25, 1.0);
            return 1.0 - 4.0 * std::abs(p - 0.5);
        }
        case Desc::Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    }
    return 0.0;
}

// Envelope level at `t` seconds into a sound of `length` seconds; reaches 0 at t == length.
class EnvelopeShape {
  public:
    EnvelopeShape(const Desc::Envelope& env, double length) : env_(env), length_(length) {
        double a = env.attack, d = env.decay, r = env.release;
        if (env.kind == Desc::EnvelopeKind::Adsr) {
            // A short floor on the release keeps the end click-free; notes shorter than their
            // instrument's envelope squeeze it to fit.
            r = std::max(r, std::min(0.002, length * 0.25));
            double total = a + d + r;
            if (total > length) {
                double k = length / total;
                a *= k, d *= k, r *= k;
            }
        } else {
            a = std::min(a, length * 0.5);
            tail_ = std::exp(-(length - a) / env.decay);
        }
        attack_ = a, decay_ = d, release_ = r;
    }

    double operator()(double t) const {
        if (t >= length_) return 0.0;
        if (t < attack_) return t / attack_;
        double s = t - attack_;
        if (env_.kind == Desc::EnvelopeKind::Exponential)
            return (std::exp(-s / env_.decay) - tail_) / (1.0 - tail_);
        double level = env_.sustain;
        if (s < decay_) level = 1.0 - (1.0 - env_.sustain) * s / decay_;
        double releaseStart = length_ - release_;
        if (t > releaseStart) level *= (length_ - t) / release_;
        return level;
    }

  private:
    Desc::Envelope env_;
    double length_;
    double attack_ = 0, decay_ = 0, release_ = 0, tail_ = 0;
};

// A one-pole low-pass; two in a row give a gentle 12 dB per octave slope.
struct OnePole {
    double y = 0.0;
    double Step(double x, double a) { return y += a * (x - y); }
};

double PoleCoefficient(double hz) {
    return 1.0 - std::exp(-kTau * hz / kRate);
}

// Renders one layer (an effect layer, or one note of an instrument) and adds it into `out`
// starting at `startFrame`. With `wrap`, samples past the end continue at the beginning.
void AddLayer(const Desc::Layer& layer, int startFrame, int frames, double freq, double gain, uint32_t seed,
              std::vector<float>& out, bool wrap) {
    if (frames <= 0 || out.empty()) return;
    const double length = frames / kRate;
    EnvelopeShape envelope(layer.envelope, length);

    double freqEnd = layer.freqEnd > 0 ? layer.freqEnd : freq * layer.bend;
    double lowpassEnd = layer.lowpassEnd > 0 ? layer.lowpassEnd : layer.lowpass;
    const double last = std::max(1, frames - 1);
    const bool exponential = layer.sweep == Desc::Sweep::Exponential;
    double phase = 0.0;
    uint32_t noise = seed * 2654435761u + 0x9E3779B9u;
    if (noise == 0) noise = 1;
    OnePole low1, low2, high;
    const double highA = layer.highpass > 0 ? PoleCoefficient(layer.highpass) : 0.0;
    const int size = static_cast<int>(out.size());

    // Sweeps advance by a constant step (multiplied for exponential ones) instead of a pow per
    // sample; a gliding cutoff refreshes its coefficient every few samples.
    double f = freq;
    const double fMul = std::pow(freqEnd / std::max(freq, 1.0), 1.0 / last);
    const double fAdd = (freqEnd - freq) / last;
    double cutoff = layer.lowpass;
    const double cutoffMul = layer.lowpass > 0 ? std::pow(lowpassEnd / layer.lowpass, 1.0 / last) : 1.0;
    double lowA = layer.lowpass > 0 ? PoleCoefficient(cutoff) : 0.0;

    for (int n = 0; n < frames; ++n) {
        double x;
        if (layer.kind == Desc::LayerKind::Tone) {
            double dt = std::min(f / kRate, 0.5);
            x = Oscillator(layer.wave, phase, dt);
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
            f = exponential ? f * fMul : f + fAdd;
        } else {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            x = static_cast<double>(noise) / 2147483647.5 - 1.0;
        }
        if (layer.lowpass > 0) {
            x = low2.Step(low1.Step(x, lowA), lowA);
            cutoff *= cutoffMul;
            if (cutoffMul != 1.0 && (n & 15) == 15) lowA = PoleCoefficient(cutoff);
        }
        if (highA > 0) x -= high.Step(x, highA);

        double v = x * envelope(n == frames - 1 ? length : n / kRate) * gain;
        int index = startFrame + n;
        if (wrap)
            index %= size;
        else if (index >= size)
            break;
        out[index] += static_cast<float>(v);
    }
}

int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

}  // namespace

AudioClip ClipSynth::Render(const SoundDescription& sound, std::string name) {
    std::vector<float> samples;
    if (sound.IsMusic()) {
        const double beatSeconds = 60.0 / sound.tempo;
        samples.assign(std::max(1, Frames(sound.beats * beatSeconds)), 0.0f);
        uint32_t seed = 1;
        for (const auto& track : sound.tracks) {
            for (const auto& note : track.notes) {
                // Noise instruments get a fresh seed per note so repeated hits are not identical.
                uint32_t noteSeed = track.instrument.seed * 7919u + seed++;
                AddLayer(track.instrument, Frames(note.beat * beatSeconds), Frames(note.beats * beatSeconds),
                         note.freq, track.instrument.gain * note.gain, noteSeed, samples, /*wrap=*/true);
            }
        }
    } else {
        int total = 1;
        for (const auto& layer : sound.layers)
            total = std::max(total, Frames(layer.start) + Frames(layer.duration));
        samples.assign(total, 0.0f);
        for (const auto& layer : sound.layers)
            AddLayer(layer, Frames(layer.start), Frames(layer.duration), layer.freq, layer.gain, layer.seed,
                     samples, /*wrap=*/false);
    }
    for (float& s : samples) s = std::clamp(s * sound.gain, -1.0f, 1.0f);
    return AudioClip(std::move(name), std::move(samples));
}

ClipSynth::Result ClipSynth::FromText(std::string_view text, std::string name, std::string_view source) {
    Result result;
    auto sound = SoundDescription::Parse(text, source, &result.error);
    if (!sound) return result;
    result.clip = std::make_shared<const AudioClip>(Render(*sound, std::move(name)));
    return result;
}

ClipSynth::Result ClipSynth::FromFile(const std::filesystem::path& path) {
    Result result;
    std::string text;
    if (!DataFile::Read(path.string(), text, result.error)) return result;
    return FromText(text, path.stem().string(), path.string());
}

}  // namespace ember
