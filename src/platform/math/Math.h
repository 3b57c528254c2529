#pragma once
// The engine's vector types. Axes: x right, y up, z forward (left-handed); angles in degrees at
// every interface; Euler angles apply z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ember {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Forward{0, 0, 1};

Quat AngleAxis(float degrees, Vec3 axis);
Quat FromEuler(Vec3 degrees);
Vec3 ToEuler(Quat q);
// Rotation whose forward (+z) points along `forward` with `up` as close to its up as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Up);
// The shortest rotation from a to b, scaled by t in [0, 1].
Quat Slerp(Quat a, Quat b, float t);
float Angle(Quat a, Quat b);
Vec3 Rotate(Quat q, Vec3 v);

float Clamp01(float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float Length(Vec3 v);
float Distance(Vec3 a, Vec3 b);
float FlatDistance(Vec3 a, Vec3 b);  // across the ground: heights left out
Vec3 Normalized(Vec3 v);             // zero stays zero
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float DeltaAngle(float fromDegrees, float toDegrees);
// a + b, held at the int limits instead of wrapping (counters that are only ever added to).
int SaturatingAdd(int a, int b);

}  // namespace math
}  // namespace ember
