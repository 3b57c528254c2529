#pragma once

namespace ember {

// The built-in low-poly shapes prefabs compose models from. Sizes, before the object's scale:
// Cube 1 m on each side; Sphere 1 m across; Cylinder and Capsule 1 m across and 2 m tall; Cone
// 1 m across its base and 1 m tall; Plane 10 m x 10 m in x-z, facing +y. Each is centred on its
// origin, except the Plane, which lies at y = 0.
//
// Faces belong to one of two material slots. Slot 1: the Cube's top face, the Cylinder's caps,
// the Cone's base and the Capsule's upper half; everything else is slot 0 (the Sphere and the
// Plane are slot 0 only).
enum class PrimitiveMesh { Cube, Sphere, Cylinder, Capsule, Cone, Plane };

inline constexpr int kPrimitiveMeshCount = 6;

}  // namespace ember
