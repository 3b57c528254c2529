/*
 * Turns the JSON text of one sound into a SoundDescription, or into a single message with the
 * source, the field path and the problem. Parse checks the top level, then descends either into
 * effect layers or into music tracks, each with an instrument and notes. One Reader travels
 * through all of these steps and keeps the first failure, while false return values unwind the
 * callers. Optional fields that are absent leave the struct's existing value in place. Note names
 * become frequencies on the way, so the result holds only hertz.
 */
#include "platform/audio/SoundDescription.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/sceneio/JsonText.h"

namespace ember {

namespace {

using Json = nlohmann::json;

std::string Shown(const Json& value) {
    std::string s = value.dump();
    // Keeps quoted values short in messages: anything over 40 characters becomes 37 plus three
    // dots.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

std::string Number(float v) {
    char buf[32];
    // %g drops trailing zeros, so a limit reads as 20000 and not 20000.000000.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Reads fields out of one JSON object, remembering the first problem with its full path.
class Reader {
  public:
    // Copies the view, so the source text need not outlive the call.
    explicit Reader(std::string_view source) : source_(source) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Returns false in every case, so a check can end in "|| Fail(...)" or "return Fail(...)".
    // Later failures do not replace the first. With source a.json and path layers[0].gain the
    // message starts "a.json: layers[0].gain: ".
    bool Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = source_ + ": " + (path.empty() ? "" : path + ": ") + what;
        return false;
    }

    bool IsObject(const Json& j, const std::string& path) {
        return j.is_object() || Fail(path, "must be an object (got " + Shown(j) + ")");
    }

    // Every key must be one this object knows: a misspelt field is a mistake, not a default.
    bool OnlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
        // The library keeps object keys sorted, so with several unknown fields the alphabetically
        // first one is reported.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) return Fail(Join(path, it.key()), "unknown field");
        }
        return true;
    }

    bool Num(const Json& obj, const std::string& path, const char* key, float& out, float lo, float hi,
             bool required) {
        auto it = obj.find(key);
        std::string p = Join(path, key);
        // A missing optional field succeeds without touching out, which is how defaults survive.
        if (it == obj.end()) return !required || Fail(p, "missing");
        return Value(*it, p, out, lo, hi);
    }

    bool Value(const Json& v, const std::string& p, float& out, float lo, float hi) {
        // A number in quotes is a string and is refused; no conversion is tried.
        if (!v.is_number()) return Fail(p, "must be a number (got " + Shown(v) + ")");
        double d = v.get<double>();
        // Both bounds are inclusive. The negated form would also refuse a NaN, for which each
        // comparison is false. Since out is written only after this check, a failure leaves it
        // unchanged.
        if (!(d >= lo && d <= hi))
            return Fail(p,
                        "must be between " + Number(lo) + " and " + Number(hi) + " (got " + Shown(v) + ")");
        out = static_cast<float>(d);
        return true;
    }

    // A string field that must be one of `names`; writes the index of the match.
    bool Choice(const Json& obj, const std::string& path, const char* key,
                std::initializer_list<const char*> names, const char* what, int& out) {
        auto it = obj.find(key);
        // An absent key succeeds and leaves the caller's preset index, so a caller that requires
        // the field must check for it first.
        if (it == obj.end()) return true;
        std::string p = Join(path, key);
        std::string list;
        int i = 0, n = static_cast<int>(names.size());
        for (const char* name : names) {
            if (it->is_string() && it->get<std::string>() == name) {
                out = i;
                return true;
            }
            // Builds the list of expected names while searching, as in "sine, square, triangle or
            // saw".
            list += (i == 0 ? "" : (i == n - 1 ? " or " : ", "));
            list += name;
            ++i;
        }
        // Values that are not strings match no name and end up here too.
        return Fail(p, std::string("unknown ") + what + " " + Shown(*it) + " (expected " + list + ")");
    }

    static std::string Join(const std::string& path, const std::string& key) {
        // The top level has an empty path, so its fields appear bare: "gain", but "layers[0].gain"
        // further down.
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

  private:
    std::string source_;
    std::string error_;
};

// Limits an effect's total length, and also each start, duration and envelope time on its own.
constexpr float kMaxEffectSeconds = 10.0f;
constexpr float kMaxMusicSeconds = 120.0f;
// These bounds apply to filter cutoffs as well as to numeric pitches.
constexpr float kMinHz = 10.0f;
constexpr float kMaxHz = 20000.0f;

bool ReadEnvelope(Reader& r, const Json& j, const std::string& path, SoundDescription::Envelope& env) {
    using Kind = SoundDescription::EnvelopeKind;
    if (!r.IsObject(j, path)) return false;
    // Zero selects the first name, so an envelope without a type is read as adsr.
    int kind = 0;
    if (!r.Choice(j, path, "type", {"adsr", "exp"}, "envelope type", kind)) return false;
    // The index is cast straight to the enum, so the order of the names above must match the order
    // of the enumerators. The same holds for the layer type, wave and sweep.
    env.kind = static_cast<Kind>(kind);
    if (env.kind == Kind::Adsr) {
        // The type has to be known before the keys are checked, because the permitted set depends
        // on it: sustain is an unknown field in an exp envelope.
        if (!r.OnlyKeys(j, path, {"type", "attack", "decay", "sustain", "release"})) return false;
        return r.Num(j, path, "attack", env.attack, 0, kMaxEffectSeconds, false) &&
               r.Num(j, path, "decay", env.decay, 0, kMaxEffectSeconds, false) &&
               r.Num(j, path, "sustain", env.sustain, 0, 1, false) &&
               r.Num(j, path, "release", env.release, 0, kMaxEffectSeconds, false);
    }
    // Exponential: a quick linear rise, then a fall with time constant `decay` that is bent to
    // land on exactly zero at the end of the layer.
    env.attack = 0.0f;
    if (!r.OnlyKeys(j, path, {"type", "attack", "decay"})) return false;
    // decay is required and must be above zero here, since EnvelopeShape divides by it.
    return r.Num(j, path, "attack", env.attack, 0, kMaxEffectSeconds, false) &&
           r.Num(j, path, "decay", env.decay, 0.001f, kMaxEffectSeconds, true);
}

// `instrument`: a music track's layer, whose timing and pitch come from the notes.
bool ReadLayer(Reader& r, const Json& j, const std::string& path, bool instrument,
               SoundDescription::Layer& layer) {
    using Kind = SoundDescription::LayerKind;
    if (!r.IsObject(j, path)) return false;
    // Accepts the fields of tones, noise and instruments alike; the checks further down then
    // reject those that don't fit, with a message saying why.
    if (!r.OnlyKeys(j, path,
                    {"type", "wave", "start", "duration", "freq", "freqEnd", "bend", "sweep", "gain",
                     "lowpass", "lowpassEnd", "highpass", "envelope", "seed"}))
        return false;
    // Choice lets an absent key pass, so the required type is tested separately.
    if (!j.contains("type")) return r.Fail(Reader::Join(path, "type"), "missing (tone or noise)");
    int kind = 0;
    if (!r.Choice(j, path, "type", {"tone", "noise"}, "layer type", kind)) return false;
    layer.kind = static_cast<Kind>(kind);
    bool tone = layer.kind == Kind::Tone;

    // bend stays available to instruments because it is relative to the note: bend 2 takes a 440
    // Hz note to 880 Hz.
    if (instrument) {
        for (const char* key : {"start", "duration", "freq", "freqEnd"})
            if (j.contains(key))
                return r.Fail(Reader::Join(path, key), "set by each note, not by the instrument");
    } else {
        if (!r.Num(j, path, "start", layer.start, 0, kMaxEffectSeconds, false)) return false;
        if (!r.Num(j, path, "duration", layer.duration, 0.001f, kMaxEffectSeconds, true)) return false;
        // A noise layer skips these reads, and a freq given to it is refused by the loop below.
        if (tone) {
            if (!r.Num(j, path, "freq", layer.freq, kMinHz, kMaxHz, true)) return false;
            if (!r.Num(j, path, "freqEnd", layer.freqEnd, kMinHz, kMaxHz, false)) return false;
        }
    }
    for (const char* key : {"wave", "freq", "freqEnd", "bend", "sweep"})
        if (!tone && j.contains(key)) return r.Fail(Reader::Join(path, key), "only tones have it");
    if (tone && j.contains("seed")) return r.Fail(Reader::Join(path, "seed"), "only noise has it");
    // AddLayer prefers freqEnd when both are set, so the bend would be silently ignored.
    if (j.contains("freqEnd") && j.contains("bend"))
        return r.Fail(Reader::Join(path, "bend"), "give freqEnd or bend, not both");

    // Index 0 is the default when the key is absent: a sine wave and an exponential sweep.
    int wave = 0, sweep = 0;
    // Num writes only floats, so the seed is read as one and converted later; the cast drops any
    // fraction, and the upper limit of 1e9 fits in 32 bits.
    float seed = 1;
    bool ok = r.Choice(j, path, "wave", {"sine", "square", "triangle", "saw"}, "wave", wave) &&
              r.Choice(j, path, "sweep", {"exp", "linear"}, "sweep", sweep) &&
              r.Num(j, path, "bend", layer.bend, 0.01f, 100.0f, false) &&
              r.Num(j, path, "gain", layer.gain, 0, 4, false) &&
              r.Num(j, path, "lowpass", layer.lowpass, kMinHz, kMaxHz, false) &&
              r.Num(j, path, "lowpassEnd", layer.lowpassEnd, kMinHz, kMaxHz, false) &&
              r.Num(j, path, "highpass", layer.highpass, kMinHz, kMaxHz, false) &&
              r.Num(j, path, "seed", seed, 1, 1e9f, false);
    if (!ok) return false;
    layer.wave = static_cast<SoundDescription::Wave>(wave);
    layer.sweep = static_cast<SoundDescription::Sweep>(sweep);
    layer.seed = static_cast<uint32_t>(seed);
    // AddLayer filters only when lowpass is set, so lowpassEnd alone would have no effect.
    if (j.contains("lowpassEnd") && !j.contains("lowpass"))
        return r.Fail(Reader::Join(path, "lowpassEnd"), "needs a lowpass to glide from");

    if (auto env = j.find("envelope"); env != j.end()) {
        if (!ReadEnvelope(r, *env, Reader::Join(path, "envelope"), layer.envelope)) return false;
    }
    const auto& e = layer.envelope;
    // Attack 0.1, decay 0.3 and release 0.2 need 0.6 s and fail on a 0.5 s layer. The small margin
    // absorbs float rounding. Instruments are exempt because note lengths vary and EnvelopeShape
    // squeezes the stages to fit each one.
    if (!instrument && e.kind == SoundDescription::EnvelopeKind::Adsr &&
        e.attack + e.decay + e.release > layer.duration + 1e-6f)
        return r.Fail(Reader::Join(path, "envelope"),
                      "attack + decay + release (" + Number(e.attack + e.decay + e.release) +
                          " s) are longer than the layer (" + Number(layer.duration) + " s)");
    // Matters for exp envelopes, which the sum above does not cover. Their decay is a time
    // constant, not a stage length, so it may exceed the duration.
    if (!instrument && e.attack > layer.duration + 1e-6f)
        return r.Fail(Reader::Join(path, "envelope.attack"), "longer than the layer");
    return true;
}

bool ReadNote(Reader& r, const Json& j, const std::string& path, const SoundDescription& sound, bool pitched,
              SoundDescription::Note& note) {
    // Comes first because the code below indexes elements 0 to 2 directly.
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        return r.Fail(path,
                      "must be [beat, pitch, beats] or [beat, pitch, beats, gain] (got " + Shown(j) + ")");
    if (!r.Value(j[0], Reader::Index(path, 0), note.beat, 0, 512)) return false;
    // In a 16-beat loop a note may start at 15.5 but not at 16. It may ring past the end, since
    // AddLayer wraps the rest round to the start.
    if (note.beat >= sound.beats)
        return r.Fail(Reader::Index(path, 0), "must start before the loop ends at beat " +
                                                  Number(sound.beats) + " (got " + Shown(j[0]) + ")");
    std::string pitchPath = Reader::Index(path, 1);
    const Json& pitch = j[1];
    // Noise has no pitch, but the null holds its place so that the length is at index 2 for both
    // kinds.
    if (!pitched) {
        if (!pitch.is_null())
            return r.Fail(pitchPath, "a noise instrument takes null here (got " + Shown(pitch) + ")");
    } else if (pitch.is_string()) {
        note.freq = SoundDescription::NoteFrequency(pitch.get<std::string>());
        // NoteFrequency reports an unreadable name as 0, which no valid name produces.
        if (note.freq <= 0)
            return r.Fail(pitchPath,
                          "unknown note name " + Shown(pitch) + " (like \"C4\", \"F#3\", \"Bb2\")");
    } else if (pitch.is_number()) {
        if (!r.Value(pitch, pitchPath, note.freq, kMinHz, kMaxHz)) return false;
    } else {
        return r.Fail(pitchPath, "must be a note name or a frequency in Hz (got " + Shown(pitch) + ")");
    }
    // A note lasts at most one whole loop, so when wrapped it cannot overlap itself.
    if (!r.Value(j[2], Reader::Index(path, 2), note.beats, 0.01f, sound.beats)) return false;
    if (j.size() == 4 && !r.Value(j[3], Reader::Index(path, 3), note.gain, 0, 4)) return false;
    return true;
}

// The caller must have checked that root has tracks: indexing a const object with a missing key is
// not allowed. Tempo and beats are read first because the note checks depend on sound.beats.
bool ReadMusic(Reader& r, const Json& root, SoundDescription& sound) {
    if (!r.Num(root, "", "tempo", sound.tempo, 20, 300, true)) return false;
    if (!r.Num(root, "", "beats", sound.beats, 1, 512, true)) return false;
    // At tempo 120 each beat takes 0.5 s, so 240 beats just fit in 120 s and 256 beats (128 s) are
    // refused.
    if (sound.beats * 60.0f / sound.tempo > kMaxMusicSeconds)
        return r.Fail("beats", "the loop would last longer than " + Number(kMaxMusicSeconds) + " s");
    const Json& tracks = root["tracks"];
    if (!tracks.is_array() || tracks.empty()) return r.Fail("tracks", "must be a list of at least one track");
    for (size_t t = 0; t < tracks.size(); ++t) {
        std::string path = Reader::Index("tracks", t);
        const Json& tj = tracks[t];
        if (!r.IsObject(tj, path) || !r.OnlyKeys(tj, path, {"instrument", "notes"})) return false;
        SoundDescription::Track track;
        if (!tj.contains("instrument")) return r.Fail(Reader::Join(path, "instrument"), "missing");
        if (!ReadLayer(r, tj["instrument"], Reader::Join(path, "instrument"), true, track.instrument))
            return false;
        auto notes = tj.find("notes");
        std::string notesPath = Reader::Join(path, "notes");
        if (notes == tj.end()) return r.Fail(notesPath, "missing");
        if (!notes->is_array() || notes->empty())
            return r.Fail(notesPath, "must be a list of at least one note");
        // The instrument is read before the notes because its kind decides whether a pitch or null
        // is expected.
        bool pitched = track.instrument.kind == SoundDescription::LayerKind::Tone;
        for (size_t n = 0; n < notes->size(); ++n) {
            // A new Note each time, so an optional gain does not leak into the next note.
            SoundDescription::Note note;
            if (!ReadNote(r, (*notes)[n], Reader::Index(notesPath, n), sound, pitched, note)) return false;
            track.notes.push_back(note);
        }
        sound.tracks.push_back(std::move(track));
    }
    return true;
}

}  // namespace

std::optional<SoundDescription> SoundDescription::Parse(std::string_view text, std::string_view source,
                                                        std::string* error) {
    Reader r(source);
    // Shared exit for failures recorded in the Reader; error may be null when the caller wants no
    // message.
    auto finish = [&]() -> std::optional<SoundDescription> {
        if (error) *error = r.error();
        return std::nullopt;
    };

    Json root;
    std::string syntax;
    // Syntax errors come with JsonText's own message, which is passed on as it is and never
    // reaches the Reader.
    if (!JsonText::Parse(text, std::string(source), root, syntax)) {
        if (error) *error = syntax;
        return std::nullopt;
    }
    if (!r.IsObject(root, "(top level)")) return finish();
    if (!r.OnlyKeys(root, "", {"gain", "layers", "tempo", "beats", "tracks"})) return finish();

    SoundDescription sound;
    if (!r.Num(root, "", "gain", sound.gain, 0, 4, false)) return finish();
    bool hasLayers = root.contains("layers"), hasTracks = root.contains("tracks");
    if (hasLayers && hasTracks) {
        r.Fail("tracks", "a sound has layers (an effect) or tracks (music), not both");
        return finish();
    }
    if (hasTracks) {
        if (!ReadMusic(r, root, sound)) return finish();
        return sound;
    }
    // Only sounds without tracks get this far, so a stray tempo or beats is refused instead of
    // being ignored.
    for (const char* key : {"tempo", "beats"})
        if (root.contains(key)) {
            r.Fail(key, "only music (a sound with tracks) has it");
            return finish();
        }
    if (!hasLayers) {
        r.Fail("layers", "missing (an effect needs layers, music needs tracks)");
        return finish();
    }
    const Json& layers = root["layers"];
    if (!layers.is_array() || layers.empty()) {
        r.Fail("layers", "must be a list of at least one layer");
        return finish();
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        Layer layer;
        if (!ReadLayer(r, layers[i], Reader::Index("layers", i), false, layer)) return finish();
        // Start and duration can each be within range and still end too late: 6 s plus 5 s is 11
        // s, over the limit of 10.
        if (layer.start + layer.duration > kMaxEffectSeconds) {
            r.Fail(Reader::Index("layers", i), "ends after " + Number(kMaxEffectSeconds) + " s");
            return finish();
        }
        sound.layers.push_back(layer);
    }
    return sound;
}

// Accepts a capital letter A to G, an optional # or b, an optional minus and exactly one digit,
// and returns 0 for anything else.
float SoundDescription::NoteFrequency(std::string_view name) {
    // The longest accepted form has four characters, such as "C#-1".
    if (name.size() < 2 || name.size() > 4) return 0.0f;
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    // The length check guarantees a second character. Accidentals may cross an octave, and the sum
    // below still works: Cb4 gives 60 - 1 = 59, the same as B3.
    if (name[i] == '#')
        semitone += 1, ++i;
    else if (name[i] == 'b')
        semitone -= 1, ++i;
    // Catches a name that stops after its accidental, such as "C#".
    if (i >= name.size()) return 0.0f;
    bool negative = name[i] == '-';
    if (negative) ++i;
    // Exactly one character may remain and it must be a digit, so "C10" is refused.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0.0f;
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    // The + 1 puts C-1 at 0 and C4 at 60.
    int midi = (octave + 1) * 12 + semitone;
    // Equal temperament tuned to A4, note 69, at 440 Hz, with 12 steps doubling the frequency. Bb2
    // is 3 * 12 + 10 = 46, 23 steps lower, or about 116.5 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace ember
