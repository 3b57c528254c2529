#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimationTrack.h"
#include "platform/reflect/TypeInfo.h"

namespace ember {

// Keyframed tracks on an animator's children, and events that call methods by name at given
// clip times.
class AnimationClip {
  public:
    struct Event {
        float time = 0;
        std::string method;
        MethodArg arg;  // none, bool, int, float or string
    };

    std::string name;
    float length = 1;  // seconds; never 0 (a clip of one pose lasts 1 s)
    std::vector<AnimationTrack> tracks;
    std::vector<Event> events;  // ascending times
    bool still = false;         // filled by AnimatorController::Finish: no track's value changes
};

}  // namespace ember
