#pragma once
// A fixture world for the tutorial: finds objects whether active or not, reads the stored step
// and the tutorial's analytics calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameWorldFixture.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialPoint.h"

namespace emberwood::test {

class TutorialFixture : public GameWorldFixture {
  protected:
    // The object at "Root/Child/..." whether it is active or not; fails the test when missing.
    ember::GameObject& Object(const std::string& path) const {
        const std::string head = path.substr(0, path.find('/'));
        for (ember::GameObject* root : world->Roots()) {
            if (root->name != head) continue;
            if (head.size() == path.size()) return *root;
            if (ember::Transform* t = root->transform().Find(path.substr(head.size() + 1)))
                return t->gameObject();
        }
        ADD_FAILURE() << "no object " << path;
        static ember::GameObject* none = nullptr;
        return *none;
    }
    TutorialController& Tutorial() const { return *TutorialController::instance; }
    TutorialPoint& Point(const std::string& path) const {
        return *Object(path).GetComponent<TutorialPoint>();
    }
    bool ViewShown(const std::string& pointPath) const { return Object(pointPath + "/View").activeSelf(); }
    int StoredStep() { return store().GetInt("activeTutorialIndex", -1); }
    // The steps of the publisher's step-started calls, in order.
    std::vector<int> StartedSteps() const {
        std::vector<int> steps;
        for (const ember::AnalyticsEvent& e : analytics->Events())
            if (e.name == "TutorialStepStarted" && e.step) steps.push_back(*e.step);
        return steps;
    }
    // The design events about tutorial steps, in order.
    std::vector<std::string> StepDesignEvents() const {
        std::vector<std::string> ids;
        for (const std::string& id : analytics->DesignEventIds())
            if (id.rfind("TutorialStep", 0) == 0) ids.push_back(id);
        return ids;
    }
    // Loads `scene` without running a frame, so a test may change it before the first frame.
    void LoadOnly(const std::string& scene) {
        MakeWorld({scene});
        ASSERT_TRUE(world->LoadSceneNow(0));
    }
};

}  // namespace emberwood::test
