#include "tutorial/TutorialController.h"

#include "analytics/ZarpoEventsManager.h"
#include "core/SaveSystemManager.h"
#include "platform/scene/World.h"
#include "player/Indicator.h"
#include "player/PlayerController.h"

namespace emberwood {

namespace {
constexpr const char* kStepKey = "activeTutorialIndex";
}

EMBER_DEFINE_TYPE(TutorialController)
void TutorialController::Reflect(ember::Reflector<TutorialController>& r) {
    r.Field("tutrialEnabled", &TutorialController::tutrialEnabled)
        .Field("startTutorialAtStart", &TutorialController::startTutorialAtStart)
        .Field("activeTutorialIndex", &TutorialController::activeTutorialIndex)
        .Field("handObject", &TutorialController::handObject)
        .Method("OnCompleteTutorialStep", &TutorialController::OnCompleteTutorialStep)
        .Method("FindActiveTutorialPoint", &TutorialController::FindActiveTutorialPoint);
}

// Enabled before any first-frame handler of the scene, so the game controller and the
// stations read the restored number in their starts.
void TutorialController::OnEnable() {
    // The store bounds the number to 0..11 and hands back the scene value for anything else.
    activeTutorialIndex = SaveSystemManager::LoadField(kStepKey, activeTutorialIndex);
}

void TutorialController::Start() {
    startSearchDone_ = true;
    if (startTutorialAtStart) FindActiveTutorialPoint();
}

void TutorialController::FindActiveTutorialPoint() {
    if (!tutrialEnabled) return;
    if (const TutorialPoint* held = activeTutorialPoint.Get();
        held && held->tutorialPointIndex == activeTutorialIndex)
        return;
    activeTutorialPoint = nullptr;
    PointIndicatorAt(nullptr);

    allTutorialPoints.clear();
    for (TutorialPoint* point : gameObject().world().FindObjectsOfType<TutorialPoint>())
        allTutorialPoints.emplace_back(point);
    for (const ember::Ref<TutorialPoint>& ref : allTutorialPoints) {
        TutorialPoint* point = ref.Get();
        if (!point || point->tutorialPointIndex != activeTutorialIndex) continue;
        activeTutorialPoint = point;
        PointIndicatorAt(&point->gameObject());
        if (ember::GameObject* view = point->tutorialView.Get()) view->SetActive(true);
        if (ZarpoEventsManager* analytics = ZarpoEventsManager::instance)
            analytics->CallTutorialStepStarted(activeTutorialIndex);
        break;
    }
}

void TutorialController::OnCompleteTutorialStep(int _index) {
    // A station restored built reports its step from its own first frame, which may come before
    // this controller's: the search it would have met is run first, so the order of the
    // first-frame handlers cannot lose the step (and stall the tutorial on a station that
    // already stands).
    if (!startSearchDone_ && startTutorialAtStart && !activeTutorialPoint) FindActiveTutorialPoint();
    TutorialPoint* point = activeTutorialPoint.Get();
    if (!point) return;
    if (_index >= 0 && _index != activeTutorialIndex) return;
    if (ZarpoEventsManager* analytics = ZarpoEventsManager::instance)
        analytics->CallTutorialStepCompleted(activeTutorialIndex);
    completedSteps_.push_back({activeTutorialIndex, gameObject().world().clock().time});
    if (ember::GameObject* view = point->tutorialView.Get()) view->SetActive(false);
    ++activeTutorialIndex;
    // The flags of the marker held now: a later search may replace it.
    const bool save = point->saveStep;
    const bool findNext = point->findInstantlyNextTutorialPoint;
    if (save) SaveSystemManager::SaveField(kStepKey, activeTutorialIndex);
    if (findNext) FindActiveTutorialPoint();
}

void TutorialController::PointIndicatorAt(ember::GameObject* target) {
    const PlayerController* player = PlayerController::instance;
    if (Indicator* indicator = player ? player->tutorialIndicator.Get() : nullptr) indicator->target = target;
}

}  // namespace emberwood
