#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneSingleton.h"
#include "tutorial/TutorialPoint.h"

namespace emberwood {

// The numbered steps (0 to 10) that lead a new player once through the loop. It holds the step
// that is due, finds the marker of that step among the active tutorial points, shows it and
// points the hunter's indicator at it, and moves on by one when the game reports the step done:
// the stations report their own steps, and the number is stored so a restart resumes there.
// Every step found and every step done is reported to analytics.
class TutorialController : public ember::SceneSingleton<TutorialController> {
    EMBER_COMPONENT(TutorialController)
  public:
    // Steps are numbered 0 to 10; 11 means the tutorial is over.
    static constexpr int kFinished = 11;

    // A step done, and when (game seconds since the scene started).
    struct CompletedStep {
        int step = 0;
        double seconds = 0;
    };

    // Master switch: off, no marker is ever looked for, so no step is found or done.
    bool tutrialEnabled = true;
    // Look for the due step's marker before the first frame.
    bool startTutorialAtStart = true;
    // Every active marker at the last search.
    std::vector<ember::Ref<TutorialPoint>> allTutorialPoints;
    // The marker of the step in progress; none when the search found none.
    ember::Ref<TutorialPoint> activeTutorialPoint;
    // The step that is due; restored from "activeTutorialIndex" (this value is the default).
    int activeTutorialIndex = 0;
    // The pointing hand over the upgrade panel, put away once the first upgrade is bought.
    ember::Ref<ember::GameObject> handObject;

    void OnEnable() override;
    void Start() override;

    // Looks for the marker of the due step among the active ones and shows it.
    void FindActiveTutorialPoint();
    // Step `_index` was done; a negative index completes whatever step is due. A report of a
    // step that is not due, or while no marker is held, is ignored.
    void OnCompleteTutorialStep(int _index);

    // The steps done in this scene, in order.
    const std::vector<CompletedStep>& completedSteps() const { return completedSteps_; }

  private:
    // The hunter's on-screen pointer follows the marker; none hides it.
    static void PointIndicatorAt(ember::GameObject* target);

    std::vector<CompletedStep> completedSteps_;
    // This controller's own first-frame search has run.
    bool startSearchDone_ = false;
};

}  // namespace emberwood
