#pragma once

namespace ember {

// A Rigidbody's tuning, as its component holds it and hands it to its body (see BodyDesc).
struct RigidbodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    bool operator==(const RigidbodySettings&) const = default;
};

}  // namespace ember
