/*
 * Advances a distance along the path each frame, settles what happens at either end, then places
 * and turns the object from the result. SetPath resets the distance, direction and finished flag
 * together, so a follower that had stopped moves again.
 */
#include "platform/path/BezierPathFollower.h"

#include <cmath>

#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(BezierPathFollower)
void BezierPathFollower::Reflect(Reflector<BezierPathFollower>& r) {
    r.Field("path", &BezierPathFollower::path)
        .Field("speed", &BezierPathFollower::speed)
        .Field("endOfPathInstruction", &BezierPathFollower::endOfPathInstruction)
        .Field("faceAlongPath", &BezierPathFollower::faceAlongPath)
        .Field("distanceTravelled", &BezierPathFollower::distanceTravelled);
}

void BezierPathFollower::SetPath(BezierPath* newPath) {
    path = Ref<BezierPath>(newPath);
    distanceTravelled = 0;
    direction_ = 1;
    finished_ = false;
}

void BezierPathFollower::Update() {
    const BezierPath* p = path.Get();
    if (!p || !p->IsUsable() || finished_) return;
    const float length = p->Length();
    World& world = gameObject().world();
    distanceTravelled += static_cast<float>(direction_) * speed * world.clock().deltaTime;
    // Both ends are tested, since a reversed follower arrives at 0 rather than at the length.
    if (distanceTravelled >= length || distanceTravelled <= 0) {
        switch (endOfPathInstruction) {
            case EndOfPathInstruction::Stop:
                distanceTravelled = std::fmin(std::fmax(distanceTravelled, 0.0f), length);
                finished_ = true;
                break;
            case EndOfPathInstruction::Loop:
                // Overshoot carries into the next lap: 10.3 on a path of 10 becomes 0.3. A path of
                // no length is kept out of fmod, which would give NaN.
                distanceTravelled = length > 0 ? std::fmod(std::fmax(distanceTravelled, 0.0f), length) : 0;
                break;
            case EndOfPathInstruction::Reverse:
                direction_ = -direction_;
                distanceTravelled = std::fmin(std::fmax(distanceTravelled, 0.0f), length);
                break;
            case EndOfPathInstruction::Destroy:
                world.Destroy(&gameObject());
                // Returns at once, so an object just handed over for destruction is not moved.
                return;
        }
    }
    Transform& tr = gameObject().transform();
    tr.SetPosition(p->PointAtDistance(distanceTravelled));
    if (faceAlongPath) {
        const Vec3 ahead = p->DirectionAtDistance(distanceTravelled) * static_cast<float>(direction_);
        // Height is dropped so the object turns without tilting; on a vertical stretch nothing is
        // left to face, and it keeps its rotation.
        const Vec3 flat(ahead.x, 0, ahead.z);
        if (math::Length(flat) > 1e-4f) tr.LookAt(tr.position() + flat);
    }
}

}  // namespace ember
