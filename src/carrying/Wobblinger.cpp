/*
 * Trails one item of a pile behind another. Enabling starts a routine that sets target once the
 * frame has ended; Update reads target every frame and renews the move toward it, so an empty
 * target starts no move.
 */
#include "carrying/Wobblinger.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

using ember::GameObject;

EMBER_DEFINE_TYPE(Wobblinger)
void Wobblinger::Reflect(ember::Reflector<Wobblinger>& r) {
    r.Field("setTargetAuto", &Wobblinger::setTargetAuto)
        .Field("target", &Wobblinger::target)
        .Field("followTime", &Wobblinger::followTime)
        .Method("ResetAndDisableWobblinger", &Wobblinger::ResetAndDisableWobblinger);
}

void Wobblinger::OnEnable() {
    StartRoutine(SetTarget());
}

// Waits for the end of the frame, by when the item has been put under its new parent.
ember::Routine Wobblinger::SetTarget() {
    co_await ember::EndOfFrame();
    if (!setTargetAuto) co_return;
    const ember::Transform* parent = gameObject().transform().parent();
    const int index = gameObject().transform().GetSiblingIndex();
    // Child 5 follows child 3. Children 0 and 1 have nothing two places below them, so target
    // keeps the value it had.
    if (parent && index > 1) target = &parent->GetChild(index - 2)->gameObject();
}

void Wobblinger::Update() {
    const GameObject* followed = target.Get();
    if (!followed) return;
    const ember::Vec3 own = gameObject().transform().position();
    const ember::Vec3 lead = followed->transform().position();
    follow_.Kill();
    // The goal keeps the item's own height, so only x and z trail.
    follow_ =
        gameObject().world().tweens().Move(&gameObject(), ember::Vec3(lead.x, own.y, lead.z), followTime);
    follow_.SetEase(ember::Ease::Linear);
}

void Wobblinger::ResetAndDisableWobblinger() {
    target = nullptr;
    SetEnabled(false);
}

}  // namespace emberwood
