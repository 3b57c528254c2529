/*
 * Runs one countdown per point, held as a routine handle. Entering starts the routine unless one
 * is already running; leaving stops a running one and reports a cancel, or just reports the
 * departure when none is running, so the handle alone decides which kind of leaving it is. The
 * ring is moved by a tween registered under the image, and both places that start a tween first
 * kill the one in progress.
 */
#include "kitchen/TriggerPoint.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

EMBER_DEFINE_TYPE(TriggerPoint)
void TriggerPoint::Reflect(ember::Reflector<TriggerPoint>& r) {
    r.Field("delayOnTriggerPreparing", &TriggerPoint::delayOnTriggerPreparing)
        .Field("actionAfter_StopOnTrigger", &TriggerPoint::actionAfter_StopOnTrigger)
        .Field("actionAfter_CancelPreparingTrigger", &TriggerPoint::actionAfter_CancelPreparingTrigger)
        .Field("actionAfter_LeaveTrigger", &TriggerPoint::actionAfter_LeaveTrigger)
        .Field("fillerImg", &TriggerPoint::fillerImg)
        .Method("TriggerEnter", &TriggerPoint::TriggerEnter)
        .Method("TriggerExit", &TriggerPoint::TriggerExit);
}

bool TriggerPoint::IsPreparing() const {
    return gameObject().world().routines().IsRunning(startPreparingCoroutine);
}

void TriggerPoint::TriggerEnter() {
    if (IsPreparing()) return;
    // With no delay the routine runs to its end inside this call and the point is idle again.
    startPreparingCoroutine = StartRoutine(StartPreparingRoutine());
}

void TriggerPoint::TriggerExit() {
    if (!IsPreparing()) {
        actionAfter_LeaveTrigger.Invoke();
        return;
    }
    // Stopping the routine first makes sure the stop-on-trigger actions can no longer fire for
    // this visit.
    StopRoutine(startPreparingCoroutine);
    actionAfter_CancelPreparingTrigger.Invoke();
    if (ember::Image* image = fillerImg.Get()) {
        ember::TweenService& tweens = gameObject().world().tweens();
        if (tweens.IsTweening(image)) tweens.Kill(image);
        // Drains from wherever the ring stands: left 1 s into a 2 s delay, it falls from about 0.5
        // to 0 in 0.2 s.
        tweens.To(
            image, [image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; }, 0.0f,
            0.2f);
    }
}

void TriggerPoint::SetFill(float amount) {
    if (ember::Image* image = fillerImg.Get()) image->fillAmount = amount;
}

ember::Routine TriggerPoint::StartPreparingRoutine() {
    SetFill(0);
    if (delayOnTriggerPreparing > 0) {
        if (ember::Image* image = fillerImg.Get()) {
            ember::TweenService& tweens = gameObject().world().tweens();
            if (tweens.IsTweening(image)) tweens.Kill(image);
            // The ring fills on the same clock as the wait it shows.
            tweens
                .To(
                    image, [image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; },
                    1.0f, delayOnTriggerPreparing)
                .SetEase(ember::Ease::Linear)
                .SetRealtime();
        }
        co_await ember::WaitRealtime(delayOnTriggerPreparing);
        SetFill(0);
        // A tween with a step still to come would write over the zero just set.
        if (ember::Image* image = fillerImg.Get()) gameObject().world().tweens().Kill(image);
    }
    actionAfter_StopOnTrigger.Invoke();
    // Cleared after the actions have run. With no delay, TriggerEnter stores the returned handle
    // over this one, and that handle belongs to a finished routine.
    startPreparingCoroutine = {};
}

}  // namespace emberwood
