#pragma once
#include <cstdint>
#include <string>

namespace emberwood {

// Tells when the autopilot makes no headway: the same goal for `patience` game seconds with
// the distance to it never shrinking by half a metre and nothing it watches changing (what the
// hunter carries, the money, the stations' piles, the tutorial step: the `progress` stamp).
class StuckWatch {
  public:
    explicit StuckWatch(double patience = 30) : patience_(patience) {}

    // One frame's look at the goal `what`, `distance` metres away. True once per stall, at the
    // moment the patience runs out; the watch then starts counting again.
    bool Watch(const std::string& what, float distance, std::uint64_t progress, double time);

    static constexpr float kHeadway = 0.5f;  // metres that count as getting closer

  private:
    double patience_;
    std::string what_;
    bool watching_ = false;
    float best_ = 0;
    std::uint64_t progress_ = 0;
    double since_ = 0;
};

}  // namespace emberwood
