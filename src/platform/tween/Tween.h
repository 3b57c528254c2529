#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/scene/ObjectId.h"
#include "platform/tween/Ease.h"

namespace ember {

// What a tween drives.
enum class TweenKind : std::uint8_t {
    Move,           // world position
    LocalMove,      // local position
    MoveAxis,       // one axis of the world position
    LocalMoveAxis,  // one axis of the local position
    Jump,           // world position along hops
    LocalJump,      // local position along hops
    Rotate,         // world rotation, the shortest way
    LocalRotate,    // local rotation, the shortest way
    Scale,          // local scale
    ScaleAxis,      // one axis of the local scale
    PunchScale,     // local scale swinging around its start
    Value,          // anything, through a callback given the eased progress
};

// One tween as the service keeps it. Start values are captured when it is created. What the
// tween phase reads for a move, jump or scale sits in the first 64 bytes, so stepping
// thousands of them touches one cache line each.
struct alignas(64) Tween {
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    ObjectId target;
    float duration = 0;  // seconds
    float delay = 0;     // seconds before the first step moves anything
    float elapsed = 0;   // seconds on the tween's clock, delay included
    float power = 0;     // Jump: height; PunchScale: elasticity
    int count = 1;       // Jump: number of hops; PunchScale: vibrato
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    std::uint8_t axis = 0;  // MoveAxis, LocalMoveAxis, ScaleAxis: 0 x, 1 y, 2 z
    bool live = false;
    bool realtime = false;
    bool curved = false;           // eased by `curve`
    Vec3 from{0.0f}, to{0.0f};     // one-axis kinds use x; PunchScale: start scale and strength
    std::uint32_t generation = 1;  // bumped when the tween ends; stale handles then miss

    Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
    std::shared_ptr<const AnimationCurve> curve;  // replaces `ease` when set
    std::function<void(float)> apply;             // Value: writes the value at an eased progress
    std::function<void()> onComplete;
    std::uint32_t prevOnTarget = kNoSlot, nextOnTarget = kNoSlot;  // the target's tweens
};

}  // namespace ember
