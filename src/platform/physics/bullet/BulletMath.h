/*
 * Carries vectors, rotations and placements between the engine's math types and Bullet's, so that
 * the physics code builds its transforms in one way.
 */
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Math.h"
#include "platform/physics/ScaledShape.h"

// Conversions between the game's vectors and rotations and Bullet's, for the physics space.

namespace ember {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
// Quat's constructor takes w first while Bullet's takes it last, so the order here differs from
// ToBt's.
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Frame(Vec3 position, Quat rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}
inline btTransform ShapeFrame(const ScaledShape& s) {
    return Frame(s.center, s.rotation);
}

}  // namespace ember
