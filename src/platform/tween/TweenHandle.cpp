/*
 * Configures, ends and queries a tween that the service keeps. Calls go by slot and generation, so
 * a setter on a handle with no service, or whose tween has ended, changes nothing. Setters return
 * a copy of the handle, which lets calls be chained.
 */
#include "platform/tween/TweenHandle.h"

#include <memory>

#include "platform/log/Log.h"
#include "platform/tween/TweenService.h"

namespace ember {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (Tween* t = service_ ? service_->Live(slot_, generation_) : nullptr) {
        t->ease = ease;
        // The curve replaces the ease while set, so one chosen earlier has to go for this ease to
        // show.
        t->curve.reset();
        t->curved = false;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
    Tween* t = service_ ? service_->Live(slot_, generation_) : nullptr;
    if (!t) return *this;
    if (curve.keys.empty()) {
        Log::Warning("Tween ease curve has no keys; the tween keeps its ease");
        return *this;
    }
    // The tween gets its own copy, so later changes to the caller's curve do not reach it.
    t->curve = std::make_shared<const AnimationCurve>(curve);
    t->curved = true;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (Tween* t = service_ ? service_->Live(slot_, generation_) : nullptr)
        t->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // A negative or NaN delay becomes 0.
    if (Tween* t = service_ ? service_->Live(slot_, generation_) : nullptr)
        t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle TweenHandle::SetRealtime(bool realtime) const {
    if (Tween* t = service_ ? service_->Live(slot_, generation_) : nullptr) t->realtime = realtime;
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (service_) service_->KillHandle(slot_, generation_, complete);
}

bool TweenHandle::IsActive() const {
    return service_ && service_->Live(slot_, generation_) != nullptr;
}

}  // namespace ember
