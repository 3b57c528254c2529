#include "platform/math/Math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ember::math {

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

// AngleAxis about one of the unit axes, worked out as glm does, without the sine and cosine of
// a zero angle: sin(±0) is ±0 and cos(±0) is 1, so the quaternion is the same to the bit.
// Most Euler rotations (an animated limb's swing) turn about one axis only.
static Quat AboutUnitAxis(float degrees, Vec3 axis) {
    const float half = degrees * kDeg2Rad * 0.5f;
    if (half == 0) return Quat(1.0f, axis * half);
    return Quat(std::cos(half), axis * std::sin(half));
}

// A turn about one axis (0 x, 1 y, 2 z) when the other two angles are +0: the product of the
// three quaternions then comes to (cos, the sine on that axis, +0 on the others) to the bit, as
// was checked for every finite float angle.
static Quat AboutOneAxis(float degrees, int axis) {
    const float half = degrees * kDeg2Rad * 0.5f;
    if (half == 0) return Quat(1, 0, 0, 0);
    Quat q(std::cos(half), 0, 0, 0);
    q[axis] = std::sin(half);
    return q;
}

static bool IsPlusZero(float v) {
    return std::bit_cast<std::uint32_t>(v) == 0;
}

Quat FromEuler(Vec3 d) {
    const bool x0 = IsPlusZero(d.x), y0 = IsPlusZero(d.y), z0 = IsPlusZero(d.z);
    if (y0 && z0 && std::isfinite(d.x)) return AboutOneAxis(d.x, 0);
    if (x0 && z0 && std::isfinite(d.y)) return AboutOneAxis(d.y, 1);
    if (x0 && y0 && std::isfinite(d.z)) return AboutOneAxis(d.z, 2);
    return AboutUnitAxis(d.y, Up) * AboutUnitAxis(d.x, Right) * AboutUnitAxis(d.z, Forward);
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}

Vec3 ToEuler(Quat q) {
    // Inverse of FromEuler (R = Ry * Rx * Rz).
    q = glm::normalize(q);
    Mat4 m = glm::mat4_cast(q);
    // Column-major: m[col][row]. R[1][2] (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

float Angle(Quat a, Quat b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Vec3 Rotate(Quat q, Vec3 v) {
    return q * v;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
float Length(Vec3 v) {
    return glm::length(v);
}
float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
float FlatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vec3 Normalized(Vec3 v) {
    float l = glm::length(v);
    return l > 1e-12f ? v / l : Vec3(0);
}
float MoveTowards(float c, float t, float d) {
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}
Vec3 MoveTowards(Vec3 c, Vec3 t, float d) {
    Vec3 diff = t - c;
    float l = glm::length(diff);
    if (l <= d || l < 1e-12f) return t;
    return c + diff / l * d;
}
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace ember::math
