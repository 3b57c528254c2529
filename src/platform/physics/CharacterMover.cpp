#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

namespace ember {

namespace {

constexpr float kTiny = 1e-6f;
constexpr int kSlideIterations = 5;
constexpr int kRecoverIterations = 4;

}  // namespace

CollisionFlags CharacterMover::Move(Vec3& centre, Vec3 displacement, const Settings& s,
                                    const MoverCollision& world) {
    CollisionFlags flags = CollisionNone;
    Recover(centre, world, flags);

    const bool sideways = glm::length(Vec3(displacement.x, 0, displacement.z)) > kTiny;
    bool done = false;
    if (s.stepOffset > 0 && sideways) {
        Vec3 stepped = centre;
        bool acceptable = false;
        CollisionFlags steppedFlags = Legs(stepped, displacement, true, s, world, acceptable);
        if (acceptable) {
            centre = stepped;
            flags |= steppedFlags;
            done = true;
        }
    }
    if (!done) {
        bool unused = false;
        flags |= Legs(centre, displacement, false, s, world, unused);
    }
    Recover(centre, world, flags);
    return flags;
}

CollisionFlags CharacterMover::Legs(Vec3& centre, Vec3 displacement, bool stepping, const Settings& s,
                                    const MoverCollision& world, bool& acceptable) {
    CollisionFlags flags = CollisionNone;
    const Vec3 start = centre;
    const Vec3 sideways(displacement.x, 0, displacement.z);
    const float up = std::max(displacement.y, 0.0f);
    const float down = std::max(-displacement.y, 0.0f);

    float climbed = 0;
    const float rise = up + (stepping ? s.stepOffset : 0.0f);
    if (rise > kTiny) {
        CollisionFlags riseFlags = CollisionNone;
        LegResult r = Slide(centre, Vec3(0, rise, 0), Leg::Up, s, world, riseFlags);
        // Only an upward move of our own that is cut short counts as a bump above; the step's
        // extra lift meeting a low ceiling just means there is no room to climb.
        if (r.travelled + kTiny < up) flags |= CollisionAbove;
        climbed = std::clamp(r.travelled - up, 0.0f, s.stepOffset);
    }
    if (glm::length(sideways) > kTiny) Slide(centre, sideways, Leg::Side, s, world, flags);
    LegResult landing;
    const float fall = down + climbed;
    if (fall > kTiny) landing = Slide(centre, Vec3(0, -fall, 0), Leg::Down, s, world, flags);
    const float feet = start.y - s.halfHeight;
    const bool higher = centre.y > start.y + up + 1e-3f;
    acceptable = !higher || (landing.landed && landing.contact.y <= feet + up + s.stepOffset + 1e-3f);
    return flags;
}

CharacterMover::LegResult CharacterMover::Slide(Vec3& centre, Vec3 delta, Leg leg, const Settings& s,
                                                const MoverCollision& world, CollisionFlags& flags) {
    const float walkableY = std::cos(std::clamp(s.slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    LegResult result;
    Vec3 remaining = delta;
    Vec3 firstPlane(0);
    bool havePlane = false;
    for (int iter = 0; iter < kSlideIterations; ++iter) {
        const float len = glm::length(remaining);
        if (len < kTiny) break;
        const Vec3 dir = remaining / len;
        // Look a skin's width further than the move, so that a move ending right at a surface
        // still keeps its distance from it.
        const float probe = len + s.skinWidth;
        auto hit = world.Sweep(centre, centre + dir * probe);
        if (!hit) {
            centre += remaining;
            result.travelled += len;
            break;
        }
        // Stop short of the surface so that a skin's width stays between it and the capsule.
        const Vec3 n = hit->normal;
        const float into = std::max(-glm::dot(dir, n), 0.2f);
        const float safe = std::clamp(probe * hit->fraction - s.skinWidth / into, 0.0f, len);
        centre += dir * safe;
        result.travelled += safe;

        const bool walkable = n.y >= walkableY;
        const bool under = leg == Leg::Down && n.y > 0.05f;
        if (walkable || under)
            flags |= CollisionBelow;
        else if (n.y <= -0.05f)
            flags |= CollisionAbove;
        else
            flags |= CollisionSides;
        if (under) {
            result.landed = true;
            result.contact = hit->point;
            break;
        }
        if (safe >= len) break;  // the whole move was made; the surface is just ahead
        if (leg == Leg::Up) break;

        Vec3 plane = n;
        if (leg == Leg::Side && !walkable) {
            // Walking never climbs a wall: slide along its upright face only.
            plane = Vec3(n.x, 0, n.z);
            float pl = glm::length(plane);
            if (pl < 1e-4f) break;
            plane /= pl;
        }
        Vec3 rest = dir * (len - safe);
        rest -= plane * glm::dot(rest, plane);
        if (havePlane && glm::dot(rest, firstPlane) < 0) {
            // Wedged between two surfaces: go on only along the line where they meet.
            Vec3 crease = glm::cross(firstPlane, plane);
            float cl = glm::length(crease);
            if (cl < 1e-4f) break;
            crease /= cl;
            rest = crease * glm::dot(rest, crease);
        }
        firstPlane = plane;
        havePlane = true;
        if (glm::dot(rest, delta) <= 0) break;  // never slide back against the move
        remaining = rest;
    }
    return result;
}

void CharacterMover::Recover(Vec3& centre, const MoverCollision& world, CollisionFlags& flags) {
    for (int i = 0; i < kRecoverIterations; ++i) {
        Vec3 push = world.Separation(centre);
        float len = glm::length(push);
        if (len < 1e-5f) break;
        centre += push;
        if (push.y > 0.7f * len) flags |= CollisionBelow;
    }
}

}  // namespace ember
