#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

// The checked form of one sound file in data/sounds/. A sound is either an effect (layers placed
// on a timeline, in seconds) or music (tracks of notes on a beat grid that wraps around, so the
// clip loops without a seam). Parsing checks every field and names the first bad one.
struct SoundDescription {
    enum class LayerKind { Tone, Noise };
    enum class Wave { Sine, Square, Triangle, Saw };
    enum class Sweep { Exponential, Linear };
    enum class EnvelopeKind { Adsr, Exponential };

    struct Envelope {
        EnvelopeKind kind = EnvelopeKind::Adsr;
        float attack = 0.005f;   // seconds
        float decay = 0.0f;      // seconds; for the exponential shape, the time constant
        float sustain = 1.0f;    // level, 0..1 (ADSR only)
        float release = 0.005f;  // seconds (ADSR only)
    };

    // One sounding part. In a music track it is the instrument: each note supplies the start,
    // length and frequency.
    struct Layer {
        LayerKind kind = LayerKind::Tone;
        Wave wave = Wave::Sine;
        float start = 0.0f;     // seconds
        float duration = 0.0f;  // seconds
        float freq = 0.0f;      // Hz, tones only
        float freqEnd = 0.0f;   // Hz; 0 keeps the pitch steady (or follows bend)
        float bend = 1.0f;      // end frequency as a ratio of the start one
        Sweep sweep = Sweep::Exponential;
        float gain = 1.0f;
        float lowpass = 0.0f;     // cutoff in Hz, 0 = open
        float lowpassEnd = 0.0f;  // the cutoff glides here over the layer, 0 = steady
        float highpass = 0.0f;    // cutoff in Hz, 0 = open
        Envelope envelope;
        uint32_t seed = 1;  // noise only
    };

    struct Note {
        float beat = 0.0f;   // where it starts
        float freq = 0.0f;   // Hz, 0 for unpitched (noise) instruments
        float beats = 1.0f;  // how long it sounds
        float gain = 1.0f;
    };

    struct Track {
        Layer instrument;
        std::vector<Note> notes;
    };

    float gain = 1.0f;
    std::vector<Layer> layers;  // effects
    float tempo = 0.0f;         // music: beats per minute
    float beats = 0.0f;         // music: loop length
    std::vector<Track> tracks;  // music

    bool IsMusic() const { return !tracks.empty(); }

    // Parses JSON text (comments allowed). `source` names the file in error messages. On failure
    // returns nothing and sets *error to "<source>: <field path>: <what is wrong>".
    static std::optional<SoundDescription> Parse(std::string_view text, std::string_view source,
                                                 std::string* error);

    // Frequency of a note name such as "A4", "C#3" or "Bb2" (A4 = 440 Hz); 0 when it is not one.
    static float NoteFrequency(std::string_view name);
};

}  // namespace ember
