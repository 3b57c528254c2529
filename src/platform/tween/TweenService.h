#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTarget.h"
#include "platform/tween/TweenValue.h"

namespace ember {

class GameObject;
class Object;
class World;

// Runs every live tween of a world once per frame, after routines.
//
// Transform tweens are filed under the game object they move (a component or transform given
// as target stands for its game object); generic tweens (To, Custom) under the target given.
// Start values are taken when a tween is created; its first step is applied in the next tween
// phase; a duration of 0 completes in that phase. Tweens run on game time unless made
// real-time. A tween whose target is gone ends silently, and a tween asked for on a target
// that is not live is never started (its handle is inactive). Callbacks may start and kill
// tweens freely; tweens started during a phase take their first step in the next one.
class TweenService {
  public:
    explicit TweenService(World& world);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // --- position --------------------------------------------------------------------------
    TweenHandle Move(TweenTarget object, Vec3 end, float duration);
    TweenHandle LocalMove(TweenTarget object, Vec3 end, float duration);
    // One axis (0 x, 1 y, 2 z); the other two are left to whatever else moves them.
    TweenHandle MoveAxis(TweenTarget object, int axis, float end, float duration);
    TweenHandle LocalMoveAxis(TweenTarget object, int axis, float end, float duration);
    TweenHandle MoveX(TweenTarget o, float end, float duration) { return MoveAxis(o, 0, end, duration); }
    TweenHandle MoveY(TweenTarget o, float end, float duration) { return MoveAxis(o, 1, end, duration); }
    TweenHandle MoveZ(TweenTarget o, float end, float duration) { return MoveAxis(o, 2, end, duration); }
    TweenHandle LocalMoveX(TweenTarget o, float end, float duration) {
        return LocalMoveAxis(o, 0, end, duration);
    }
    TweenHandle LocalMoveY(TweenTarget o, float end, float duration) {
        return LocalMoveAxis(o, 1, end, duration);
    }
    TweenHandle LocalMoveZ(TweenTarget o, float end, float duration) {
        return LocalMoveAxis(o, 2, end, duration);
    }
    // From the current position to `end` along `jumps` hops, each rising `power` above the
    // straight line (world up, or the parent's up for the local form).
    TweenHandle Jump(TweenTarget object, Vec3 end, float power, int jumps, float duration);
    TweenHandle LocalJump(TweenTarget object, Vec3 end, float power, int jumps, float duration);

    // --- rotation (always the shortest way) -------------------------------------------------
    TweenHandle Rotate(TweenTarget object, Vec3 eulerDegrees, float duration);
    TweenHandle Rotate(TweenTarget object, Quat end, float duration);
    TweenHandle LocalRotate(TweenTarget object, Vec3 eulerDegrees, float duration);
    TweenHandle LocalRotate(TweenTarget object, Quat end, float duration);
    // Turns to face `worldPoint` as seen from where the object is now.
    TweenHandle LookAt(TweenTarget object, Vec3 worldPoint, float duration, Vec3 up = math::Up);

    // --- local scale -----------------------------------------------------------------------
    TweenHandle Scale(TweenTarget object, float end, float duration) {
        return Scale(object, Vec3(end), duration);
    }
    TweenHandle Scale(TweenTarget object, Vec3 end, float duration);
    TweenHandle ScaleAxis(TweenTarget object, int axis, float end, float duration);
    TweenHandle ScaleX(TweenTarget o, float end, float duration) { return ScaleAxis(o, 0, end, duration); }
    TweenHandle ScaleY(TweenTarget o, float end, float duration) { return ScaleAxis(o, 1, end, duration); }
    TweenHandle ScaleZ(TweenTarget o, float end, float duration) { return ScaleAxis(o, 2, end, duration); }
    // Swings the scale around its current value by up to `strength`, `vibrato` times, damped to
    // nothing; ends exactly at the start value. See TweenPath::Punch for `elasticity`.
    TweenHandle PunchScale(TweenTarget object, Vec3 strength, float duration, int vibrato = 10,
                           float elasticity = 1);

    // --- any value of any object -----------------------------------------------------------
    // `applyProgress` gets the eased progress each step (exactly 1 at the end). It is only called
    // while `target` is live, so it may safely use what the target owns.
    TweenHandle Custom(TweenTarget target, std::function<void(float)> applyProgress, float duration);
    // Reads the start with `getter` now, then writes the interpolated value with `setter` each
    // step; T is float, Vec2, Vec3, Vec4, Quat or Rgba8. Image colour and fill amount, material
    // colour:  tweens.To(image, [image] { return image->color; },
    //                    [image](Rgba8 c) { image->color = c; }, Rgba8{255, 0, 0, 255}, 0.15f);
    template <class T, class Getter, class Setter>
    TweenHandle To(TweenTarget target, Getter&& getter, Setter&& setter, T end, float duration) {
        if (!LiveTarget(target)) return {};
        T start = static_cast<T>(getter());
        return Custom(
            target,
            [start, end, set = std::forward<Setter>(setter)](float e) {
                set(TweenValue::Lerp(start, end, e));
            },
            duration);
    }

    // --- queries and control ---------------------------------------------------------------
    // Ends every tween of `target`; with `complete`, each applies its end value and runs its
    // callback (in the order the tweens were started). Returns how many ended.
    int Kill(TweenTarget target, bool complete = false);
    bool IsTweening(TweenTarget target) const;
    // Ends every tween silently.
    void KillAll();
    std::size_t Count() const { return live_; }
    // What is running, for World::StateHash: each live tween's target, kind, clock and values.
    std::uint64_t StateHash() const;

    // The tween phase of the frame.
    void Advance(float deltaTime, float unscaledDeltaTime);

  private:
    friend class TweenHandle;

    Tween* Live(std::uint32_t slot, std::uint32_t generation);
    const Tween* Live(std::uint32_t slot, std::uint32_t generation) const;
    Object* LiveTarget(TweenTarget target) const;
    GameObject* TransformTarget(TweenTarget target) const;
    // A new live tween on `target` (already checked live); filed last in the step order.
    std::pair<std::uint32_t, Tween*> Start(Object& target, TweenKind kind, float duration);
    TweenHandle HandleOf(std::uint32_t slot) { return {this, slot, slots_[slot].generation}; }
    // Writes the tween's value at eased progress `e`; at the end (`done`) the exact end value.
    static void Apply(Tween& t, Object& target, float e, bool done);
    // Ends a live tween: its handles go stale and its target no longer counts it. The slot is
    // recycled by Compact at the end of the tween phase, so a setter or callback that is
    // executing from it stays valid.
    void Finish(std::uint32_t slot);
    // Applies the end value, ends the tween and returns its callback (empty if the target is gone).
    std::function<void()> Complete(std::uint32_t slot);
    void KillHandle(std::uint32_t slot, std::uint32_t generation, bool complete);
    void Compact();

    World& world_;
    std::deque<Tween> slots_;  // stable addresses: a running callback's tween stays put
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;  // live (and not yet compacted ended) slots, oldest first
    std::size_t live_ = 0;
    std::size_t ended_ = 0;  // ended slots still in order_
    int busy_ = 0;           // >0 while tween code that may be re-entered runs; ended slots wait
};

// The current world's tween service, for game code: Tweens().Move(obj, end, 0.5f).
TweenService& Tweens();
bool IsTweening(TweenTarget target);
int KillTweens(TweenTarget target, bool complete = false);

}  // namespace ember
