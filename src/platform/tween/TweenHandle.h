#pragma once
#include <cstdint>
#include <functional>

#include "platform/math/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace ember {

class TweenService;

// Refers to one tween by slot and generation; every call is a no-op once that tween has ended
// (completed, killed, or its target destroyed), so a handle may be kept and used at any time
// while its world lives. Setters return the handle for chaining:
//   tweens.Move(obj, end, 0.5f).SetEase(Ease::OutSine).OnComplete([] { ... });
class TweenHandle {
  public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    // The curve maps progress in [0, 1] to how far the tween has come; copied. A curve without
    // keys is ignored with a warning.
    TweenHandle SetEase(const AnimationCurve& curve) const;
    // Runs once, on the frame thread, after the end value has been applied. Not run when the
    // tween is killed without completing or its target is destroyed.
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Nothing moves until `seconds` have passed on the tween's clock.
    TweenHandle SetDelay(float seconds) const;
    // Run on real (unscaled) time instead of game time.
    TweenHandle SetRealtime(bool realtime = true) const;

    // Ends the tween now; with `complete`, applies its end value and runs its callback first.
    void Kill(bool complete = false) const;
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

  private:
    friend class TweenService;
    TweenHandle(TweenService* service, std::uint32_t slot, std::uint32_t generation)
        : service_(service), slot_(slot), generation_(generation) {}

    TweenService* service_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace ember
