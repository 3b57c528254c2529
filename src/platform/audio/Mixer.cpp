/*
 * Mixes voices held in a fixed table of slots, addressed by slot index plus generation. Control
 * calls edit a slot under the mutex; Mix copies what it needs into active_, renders without the
 * lock, then locks again to write positions back. A slot's serial tells that last step whether the
 * voice was restarted, stopped or given another clip meanwhile. Clips removed during a mix wait in
 * retired_ until that mix has finished, because it reads their samples through plain pointers.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace ember {

namespace {

constexpr int kChunk = 512;

// Reads a clip at a fractional position, with linear interpolation; the sample after the last one
// is the first (looping) or silence.
inline float SampleAt(const float* samples, int frames, bool loop, double position) {
    // Position 2.25 gives sample 2 and a fraction of 0.25, so neighbours 0.4 and 0.8 yield 0.5.
    int i = static_cast<int>(position);
    if (i >= frames) i = frames - 1;
    float frac = static_cast<float>(position - i);
    float a = samples[i];
    float b = i + 1 < frames ? samples[i + 1] : (loop ? samples[0] : 0.0f);
    return a + (b - a) * frac;
}

// Adds `n` frames of one cursor into `out` with a gain ramp. Stops the cursor (alive = false) when
// a non-looping clip runs out, wraps it when looping. Returns the frames written.
int AddCursor(const float* samples, int frames, bool loop, double rate, double& position, bool& alive,
              float* out, int n, float gain, float gainStep) {
    // Below this index both interpolation neighbours lie inside the clip; from here up to frames,
    // the second one is the loop start or silence.
    const double last = frames - 1;
    // Returns true when the position had run past the clip. fmod keeps the overshoot so loops stay
    // in time: 100.5 in a 100-frame clip becomes 0.5.
    auto atEnd = [&] {
        if (position < frames) return false;
        if (loop)
            position = std::fmod(position, static_cast<double>(frames));
        else
            alive = false, position = 0.0;
        return true;
    };
    int i = 0;
    while (i < n && alive) {
        // Frames that only touch samples inside the clip: no boundary checks needed.
        double room = last - position;
        // Counts the frames that start before the last sample. With 10 frames, position 7.5 and
        // rate 1, room is 1.5 and run is 2 (7.5 and 8.5); 9.5 is left to the single-frame step. At
        // rate 0 the position never moves, so all remaining frames fit.
        int run = 0;
        if (room > 0)
            run = rate > 0 ? static_cast<int>(std::min<double>(n - i, std::ceil(room / rate))) : n - i;
        if (run > 0) {
            // Fixed point inside the run (32.32): cheaper than converting a double every frame.
            // The position itself is advanced in double precision so it never drifts.
            const int base = static_cast<int>(position);
            uint64_t cursor = static_cast<uint64_t>((position - base) * 4294967296.0);
            const uint64_t step = static_cast<uint64_t>(rate * 4294967296.0);
            const float* from = samples + base;
            // Caps k so that from[k + 1] is at most the clip's last sample: 10 frames and base 7
            // give 1, and from[2] is samples[9].
            const int lastPair = frames - 2 - base;
            for (int end = i + run; i < end; ++i) {
                int k = std::min(static_cast<int>(cursor >> 32), lastPair);
                float frac = static_cast<float>(cursor & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
                float a = from[k];
                out[i] += (a + (from[k + 1] - a) * frac) * gain;
                gain += gainStep;
                cursor += step;
            }
            position += run * rate;
        }
        // A fast rate can jump from the run straight past the end, so this wraps or stops first;
        // continue then lets the loop condition decide.
        if (atEnd() || i >= n) continue;
        // One frame between the last sample and the end.
        out[i++] += SampleAt(samples, frames, loop, position) * gain;
        gain += gainStep;
        position += rate;
        // Checked again so that a clip ending on the buffer's final frame is wrapped or stopped in
        // this call, not left out of range for the caller.
        atEnd();
    }
    return i;
}

}  // namespace

Mixer::Mixer(int maxVoices) {
    maxVoices = std::max(1, maxVoices);
    slots_.resize(maxVoices);
    freeSlots_.reserve(maxVoices);
    // Filled backwards because CreateVoice takes from the back, so slot 0 is handed out first.
    for (int i = maxVoices - 1; i >= 0; --i) freeSlots_.push_back(i);
    // Mix adds at most one entry per slot, so this capacity is never exceeded on the audio thread.
    active_.reserve(maxVoices);
    scratch_.resize(kChunk);
    retired_.reserve(16);
}

Mixer::Slot* Mixer::Find(VoiceId voice) {
    if (voice.slot < 0 || voice.slot >= static_cast<int>(slots_.size())) return nullptr;
    Slot& s = slots_[voice.slot];
    // The generation rejects ids from an earlier use of the slot: after slot 3 is destroyed and
    // reused, {3, 1} finds nothing while {3, 2} does.
    return s.used && s.generation == voice.generation ? &s : nullptr;
}

const Mixer::Slot* Mixer::Find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

// Holds a second reference tagged with the number of finished mixes. With no mix running nothing
// is stored, and the caller's own pointer decides the clip's lifetime. Call with the mutex held.
void Mixer::Retire(std::shared_ptr<const AudioClip> clip) {
    // A mix in flight may be reading the samples through a plain pointer: keep them until it ends.
    if (clip && mixing_) retired_.emplace_back(std::move(clip), mixesDone_);
}

std::vector<std::shared_ptr<const AudioClip>> Mixer::TakeCollectable() {
    std::vector<std::shared_ptr<const AudioClip>> done;
    if (retired_.empty()) return done;
    for (auto it = retired_.begin(); it != retired_.end();) {
        // A clip retired during a mix while the count is 5 carries tag 5; the end of that mix
        // raises the count to 6 and releases it.
        if (it->second < mixesDone_) {
            done.push_back(std::move(it->first));
            it = retired_.erase(it);
        } else {
            ++it;
        }
    }
    return done;
}

// Must run before the caller resets position or playing, since it reads both. A voice whose last
// gain was zero has nothing to fade.
void Mixer::StartFade(Slot& slot) {
    if (slot.playing && slot.clip && slot.mixedVolume > 0.0f) {
        slot.fadePosition = slot.position;
        slot.fadeLeft = kFadeFrames;
    }
}

VoiceId Mixer::CreateVoice() {
    std::lock_guard lock(mutex_);
    if (freeSlots_.empty()) {
        Log::Warning("Audio: all " + std::to_string(slots_.size()) +
                     " voices are in use; a sound stays silent");
        return {};
    }
    int index = freeSlots_.back();
    freeSlots_.pop_back();
    Slot& s = slots_[index];
    // Saved before the reset below, which would otherwise set the generation back to zero and make
    // old ids match again.
    uint32_t generation = s.generation + 1;
    s = Slot{};
    s.used = true;
    s.generation = generation;
    // A new serial also stops a running mix from writing the slot's previous voice into this one.
    s.serial = nextSerial_++;
    return {index, generation};
}

void Mixer::DestroyVoice(VoiceId voice) {
    // Both are declared outside the locked block so that any clip they free is destroyed after the
    // mutex is released.
    std::shared_ptr<const AudioClip> drop;
    std::vector<std::shared_ptr<const AudioClip>> collected;
    {
        std::lock_guard lock(mutex_);
        Slot* s = Find(voice);
        if (!s) return;
        drop = std::move(s->clip);
        Retire(drop);
        s->used = false;
        s->playing = false;
        s->fadeLeft = 0;
        s->serial = nextSerial_++;
        freeSlots_.push_back(voice.slot);
        collected = TakeCollectable();
    }
}

bool Mixer::Exists(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return Find(voice) != nullptr;
}

void Mixer::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    std::shared_ptr<const AudioClip> drop;
    std::vector<std::shared_ptr<const AudioClip>> collected;
    {
        std::lock_guard lock(mutex_);
        Slot* s = Find(voice);
        if (!s) return;
        drop = std::move(s->clip);
        Retire(drop);
        s->clip = std::move(clip);
        s->playing = false;
        // The fade position counts frames of the old clip, so it cannot carry over to the new one;
        // a clip change cuts off at once.
        s->fadeLeft = 0;
        s->position = 0.0;
        s->serial = nextSerial_++;
        collected = TakeCollectable();
    }
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    // The serial stays the same, so a mix in flight still writes back its position, and the
    // following mix ramps to the new volume.
    if (Slot* s = Find(voice)) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    // Pitch 0 freezes the position while the voice still counts as playing.
    if (Slot* s = Find(voice)) s->pitch = std::clamp(pitch, 0.0f, 8.0f);
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(voice)) s->loop = loop;
}

void Mixer::Play(VoiceId voice) {
    // Declared before the lock, so it is destroyed after the lock is released.
    std::vector<std::shared_ptr<const AudioClip>> collected;
    std::lock_guard lock(mutex_);
    Slot* s = Find(voice);
    if (!s) return;
    collected = TakeCollectable();
    StartFade(*s);
    // A fresh start begins at full volume (clips start from silence anyway); a restart keeps
    // ramping from where the last mix left off.
    if (!s->playing) s->mixedVolume = s->volume * master_;
    s->position = 0.0;
    // An empty clip counts as no clip, which also keeps zero lengths away from the wrap
    // arithmetic.
    s->playing = s->clip && s->clip->Frames() > 0;
    s->serial = nextSerial_++;
}

void Mixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    Slot* s = Find(voice);
    if (!s) return;
    // Stopping an already stopped voice starts no new fade and leaves a running one to finish.
    StartFade(*s);
    s->playing = false;
    s->position = 0.0;
    s->serial = nextSerial_++;
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(voice);
    return s && s->playing;
}

double Mixer::Position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(voice);
    return s ? s->position / kSampleRate : 0.0;
}

std::shared_ptr<const AudioClip> Mixer::Clip(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(voice);
    return s ? s->clip : nullptr;
}

float Mixer::Volume(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(voice);
    return s ? s->volume : 0.0f;
}

float Mixer::Pitch(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(voice);
    return s ? s->pitch : 0.0f;
}

bool Mixer::Loop(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(voice);
    return s && s->loop;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

int Mixer::PlayingCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Voices that are only fading out after a stop are not counted.
    for (const Slot& s : slots_) n += s.used && s.playing;
    return n;
}

// Works in three steps: snapshot under the lock, render unlocked, write back under the lock. Calls
// must not overlap, because active_ and scratch_ are shared between them.
void Mixer::Mix(float* out, int frames, int channels) {
    if (!out || frames <= 0 || channels <= 0) return;
    {
        std::lock_guard lock(mutex_);
        mixing_ = true;
        active_.clear();
        for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
            const Slot& s = slots_[i];
            // A stopped voice still takes part while its fade has frames left.
            if (!s.used || !s.clip || s.clip->Frames() == 0 || (!s.playing && s.fadeLeft == 0)) continue;
            active_.push_back({i, s.serial, s.clip->samples().data(), s.clip->Frames(), s.mixedVolume,
                               s.volume * master_, s.pitch, s.loop, s.playing, s.position, s.fadePosition,
                               s.fadeLeft});
        }
    }

    // A request for 1200 frames is rendered as 512, 512 and 176.
    for (int done = 0; done < frames; done += kChunk) {
        const int n = std::min(kChunk, frames - done);
        float* mono = scratch_.data();
        std::fill(mono, mono + n, 0.0f);
        for (Active& a : active_) {
            // Volume changes glide across the whole call instead of stepping.
            const float step = (a.toVolume - a.fromVolume) / frames;
            // Fade gain is derived from the frames left, so it carries on smoothly across chunks:
            // at volume 1 it starts at 1 with 240 left and is 0.5 with 120 left.
            if (a.fadeLeft > 0) {
                bool alive = true;
                int m = std::min(n, a.fadeLeft);
                float gain = a.toVolume * a.fadeLeft / kFadeFrames;
                AddCursor(a.samples, a.frames, a.loop, a.rate, a.fadePosition, alive, mono, m, gain,
                          -a.toVolume / kFadeFrames);
                a.fadeLeft = alive ? a.fadeLeft - m : 0;
            }
            // The start gain includes the frames already done, so each chunk picks up the volume
            // ramp where the previous one ended.
            if (a.playing)
                AddCursor(a.samples, a.frames, a.loop, a.rate, a.position, a.playing, mono, n,
                          a.fromVolume + step * done, step);
        }
        float* o = out + static_cast<size_t>(done) * channels;
        for (int i = 0; i < n; ++i) {
            // Voices add up freely, so two at 0.8 make 1.6 and are cut to 1 here.
            float v = std::clamp(mono[i], -1.0f, 1.0f);
            for (int c = 0; c < channels; ++c) *o++ = v;
        }
    }

    std::lock_guard lock(mutex_);
    for (const Active& a : active_) {
        Slot& s = slots_[a.slot];
        // A play, stop or clip change that came in meanwhile wins over what this mix computed.
        if (s.serial != a.serial) continue;
        s.position = a.position;
        s.playing = a.playing;
        s.fadePosition = a.fadePosition;
        s.fadeLeft = a.fadeLeft;
        s.mixedVolume = a.toVolume;
    }
    // Cleared under the same lock as the write-back, so a clip dropped from now on needs no
    // waiting.
    mixing_ = false;
    ++mixesDone_;
}

void Mixer::Advance(double frames) {
    if (frames <= 0) return;
    std::vector<std::shared_ptr<const AudioClip>> collected;
    std::lock_guard lock(mutex_);
    collected = TakeCollectable();
    for (Slot& s : slots_) {
        if (!s.used) continue;
        // Nothing is heard here, so fades are dropped and volume changes take effect at once.
        s.fadeLeft = 0;
        s.mixedVolume = s.volume * master_;
        if (!s.playing || !s.clip) continue;
        const double length = s.clip->Frames();
        s.position += frames * s.pitch;
        if (s.position >= length) {
            if (s.loop)
                s.position = std::fmod(s.position, length);
            else
                s.playing = false, s.position = 0.0;
        }
    }
}

}  // namespace ember
