/*
 * Compares two distances with their limits to decide whether the pointer object shows, then aims
 * it. A missing target and a distance outside the limits both end in Hide.
 */
#include "player/Indicator.h"

#include <cmath>

#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

EMBER_DEFINE_TYPE(Indicator)
void Indicator::Reflect(ember::Reflector<Indicator>& r) {
    r.Field("distanceToHide", &Indicator::distanceToHide)
        .Field("maxDistanceToHide", &Indicator::maxDistanceToHide)
        .Field("haveMaxDistance", &Indicator::haveMaxDistance)
        .Field("indicatorObj", &Indicator::indicatorObj)
        .Field("target", &Indicator::target);
}

void Indicator::LateUpdate() {
    ember::GameObject* goal = target.Get();
    ember::GameObject* pointer = indicatorObj.Get();
    if (!goal) {
        Hide();
        return;
    }
    const ember::Vec3 from = transform().position(), to = goal->transform().position();
    const ember::Vec3 d = to - from;
    const float straight = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A target 30 away on the ground and 50 above is about 58.3 away in a straight line, so with
    // haveMaxDistance and the default limit of 50 it is not allowed.
    const bool allowed = !(haveMaxDistance && straight > maxDistanceToHide);
    if (flat > distanceToHide && allowed && pointer) {
        // The punch belongs to the change from hidden to shown; without this test it would start
        // again every frame.
        if (!pointer->activeSelf()) {
            pointer->SetActive(true);
            gameObject().world().tweens().PunchScale(pointer, ember::Vec3(0.2f), 0.5f, 10, 1);
        }
        pointer->transform().LookAt(to);
    } else {
        Hide();
    }
}

void Indicator::Hide() {
    if (ember::GameObject* pointer = indicatorObj.Get(); pointer && pointer->activeSelf())
        pointer->SetActive(false);
}

}  // namespace emberwood
