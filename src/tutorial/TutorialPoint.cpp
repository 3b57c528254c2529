/*
 * Exposes the marker's number, flags and view to reflection under their own names, and hides the
 * view whenever the marker is enabled; an unset view is skipped.
 */
#include "tutorial/TutorialPoint.h"

namespace emberwood {

EMBER_DEFINE_TYPE(TutorialPoint)
void TutorialPoint::Reflect(ember::Reflector<TutorialPoint>& r) {
    r.Field("tutorialPointIndex", &TutorialPoint::tutorialPointIndex)
        .Field("findInstantlyNextTutorialPoint", &TutorialPoint::findInstantlyNextTutorialPoint)
        .Field("saveStep", &TutorialPoint::saveStep)
        .Field("tutorialView", &TutorialPoint::tutorialView);
}

void TutorialPoint::OnEnable() {
    if (ember::GameObject* view = tutorialView.Get()) view->SetActive(false);
}

}  // namespace emberwood
