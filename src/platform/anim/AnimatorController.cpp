/*
 * Answers lookups on a loaded set and, in Finish, works out what animators need while playing: the
 * state index, each track's binding and which tracks and clips never move. FindState and the
 * bindings are only usable after Finish.
 */
#include "platform/anim/AnimatorController.h"

namespace ember {

// Game code sets parameters by name every frame, and a set has a handful: a walk over the names
// beats hashing the one asked for.
int AnimatorController::FindParameter(const std::string& parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(const std::string& state) const {
    auto it = stateIndex_.find(state);
    return it == stateIndex_.end() ? -1 : it->second;
}

// The pointer leads into clips and holds only while that list is unchanged. Null covers an empty
// state (clip -1) and an index out of range, such as an animator's -1 before it plays.
const AnimationClip* AnimatorController::StateClip(int state) const {
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    int clip = states[state].clip;
    return clip >= 0 && clip < static_cast<int>(clips.size()) ? &clips[clip] : nullptr;
}

float AnimatorController::StateLength(int state) const {
    const AnimationClip* clip = StateClip(state);
    return clip ? clip->length : 1.0f;
}

void AnimatorController::Finish() {
    stateIndex_.clear();
    for (std::size_t i = 0; i < states.size(); ++i) stateIndex_.emplace(states[i].name, int(i));
    bindings.clear();
    for (AnimationClip& clip : clips) {
        clip.still = true;
        for (AnimationTrack& track : clip.tracks) {
            track.constant = track.HoldsOneValue();
            if (track.constant && track.property == AnimationTrack::Property::Rotation)
                track.constantRotation = math::FromEuler(track.keys.front().value);
            clip.still = clip.still && track.constant;
            track.binding = -1;
            // Tracks of all clips with the same path and property share one slot: if two clips
            // both rotate "Arm", both tracks get the same index and the list grows once.
            for (std::size_t b = 0; b < bindings.size(); ++b)
                if (bindings[b].path == track.path && bindings[b].property == track.property)
                    track.binding = static_cast<int>(b);
            if (track.binding < 0) {
                track.binding = static_cast<int>(bindings.size());
                bindings.push_back({track.path, track.property});
            }
        }
    }
}

}  // namespace ember
