#pragma once
#include <vector>

namespace ember {

// A keyframed curve from the scene data: cubic Hermite between keys, flat outside them. Keys
// without tangents get smooth ones from their neighbours.
class AnimationCurve {
  public:
    struct Key {
        float time = 0, value = 0, inTangent = 0, outTangent = 0;
    };
    std::vector<Key> keys;

    float Evaluate(float time) const;
    // Fills missing tangents the way a smooth curve editor would.
    void SmoothTangents();
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
};

}  // namespace ember
