#pragma once
#include "platform/path/BezierPath.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace ember {

// What a follower does when it reaches the end of its path.
enum class EndOfPathInstruction { Stop, Loop, Reverse, Destroy };

// Moves its object along a path every frame at `speed` metres per (game) second, turning it
// to face the way it goes when `faceAlongPath` is set. With no path it does nothing. Handing
// it a path starts at that path's beginning.
class BezierPathFollower : public Behaviour {
    EMBER_COMPONENT(BezierPathFollower)
  public:
    Ref<BezierPath> path;
    float speed = 2;
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
    bool faceAlongPath = true;
    float distanceTravelled = 0;

    // Follows `newPath` from its start; null stops following.
    void SetPath(BezierPath* newPath);
    // Reached the end and stopped there (Stop only).
    bool Finished() const { return finished_; }

    void Update() override;

  private:
    int direction_ = 1;
    bool finished_ = false;
};

}  // namespace ember

EMBER_ENUM(ember::EndOfPathInstruction, {"Stop", ember::EndOfPathInstruction::Stop},
           {"Loop", ember::EndOfPathInstruction::Loop}, {"Reverse", ember::EndOfPathInstruction::Reverse},
           {"Destroy", ember::EndOfPathInstruction::Destroy})
