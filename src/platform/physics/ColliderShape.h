#pragma once
#include "platform/math/Math.h"

namespace ember {

enum class ShapeType { Box, Sphere, Capsule };

// A collider's shape in its object's local space, before the object's scale.
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    Vec3 center{0};
    Vec3 size{1};         // box: full edge lengths
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule: total length, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z

    static ColliderShape Box(Vec3 size, Vec3 center = Vec3(0)) {
        ColliderShape s;
        s.type = ShapeType::Box;
        s.size = size;
        s.center = center;
        return s;
    }
    static ColliderShape Sphere(float radius, Vec3 center = Vec3(0)) {
        ColliderShape s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        s.center = center;
        return s;
    }
    static ColliderShape Capsule(float radius, float height, int direction = 1, Vec3 center = Vec3(0)) {
        ColliderShape s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        s.center = center;
        return s;
    }
    bool operator==(const ColliderShape&) const = default;
};

}  // namespace ember
