#pragma once
// The real game scene driven the way a player does it: a thumb on the joystick steering the
// hunter to places, frame by frame, and a finger on the upgrade buttons.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ZarpoEventsManager.h"
#include "animals/Animal.h"
#include "building/UpgradeBtn.h"
#include "building/UpgradePanel.h"
#include "carrying/Resource.h"
#include "core/GameSceneFixture.h"
#include "kitchen/Cooking.h"
#include "kitchen/ExchangeBuilding.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialController.h"

namespace emberwood::test {

class TutorialScenarioFixture : public GameSceneFixture {
  protected:
    TutorialController& Tutorial() const { return *TutorialController::instance; }
    int DueStep() const { return Tutorial().activeTutorialIndex; }
    int StoredStep() { return store().GetInt("activeTutorialIndex", -1); }

    // Starts the game scene again: with nothing stored (`step` none) or with `step` stored as
    // the step due. The analytics bridge comes from the start-up scene and outlives the game
    // scene, so it is put in place first; analytics and log start empty.
    void Restart(std::optional<int> step) {
        Release();
        if (!step) store().DeleteAll();
        if (step) store().SetInt("activeTutorialIndex", *step);
        if (!ZarpoEventsManager::instance)
            world->CreateObject("Analytics")->AddComponent<ZarpoEventsManager>();
        analytics->Clear();
        log.Clear();
        ASSERT_TRUE(world->LoadSceneNow(1));
        Frames(1);
    }

    // The object at `path` whether active or not; null when there is none.
    ember::GameObject* AnyObject(const std::string& path) const {
        const std::string head = path.substr(0, path.find('/'));
        for (ember::GameObject* root : world->Roots()) {
            if (root->name != head) continue;
            if (head.size() == path.size()) return root;
            if (ember::Transform* t = root->transform().Find(path.substr(head.size() + 1)))
                return &t->gameObject();
        }
        return nullptr;
    }
    ember::Vec3 PositionOf(const std::string& path) const {
        const ember::GameObject* object = AnyObject(path);
        EXPECT_NE(object, nullptr) << "no object " << path;
        return object ? object->transform().position() : ember::Vec3(0.0f);
    }
    bool Active(const std::string& path) const { return world->Find(path) != nullptr; }
    // Stands on the spot at `path` (a trigger point or a site).
    bool StandOn(const std::string& path) { return WalkTo(PositionOf(path), 0.3f); }
    // Waits until step `step` is done: the due step has moved past it.
    bool StepDone(int step, float maxSeconds = 5) {
        return WaitFor([&] { return DueStep() > step; }, maxSeconds);
    }

    Cooking& Grill() const { return *world->Find("Camp/Grill")->GetComponent<Cooking>(); }
    ExchangeBuilding& Counter() const {
        return *world->Find("Camp/Counter")->GetComponent<ExchangeBuilding>();
    }
    static int Count(const Stacker& pile) { return pile.collector->transform().childCount(); }

    // Meat lying on the ground that can be picked up.
    std::vector<const Resource*> LyingMeat() const {
        std::vector<const Resource*> pieces;
        for (const Resource* piece : world->FindObjectsOfType<Resource>())
            if (!piece->pickedUp) pieces.push_back(piece);
        return pieces;
    }
    // Walks over the meat lying within `radius` of `around`, nearest first, until none is left.
    bool CollectMeatAround(ember::Vec3 around, float radius, float maxSeconds = 30) {
        for (int tries = 0; tries < 40; ++tries) {
            const Resource* nearest = nullptr;
            float best = std::numeric_limits<float>::max();
            for (const Resource* piece : LyingMeat()) {
                const ember::Vec3 at = piece->gameObject().transform().position();
                const float fromArea = glm::length(ember::Vec3(at.x - around.x, 0, at.z - around.z));
                const float fromHunter =
                    glm::length(ember::Vec3(at.x - HunterAt().x, 0, at.z - HunterAt().z));
                if (fromArea <= radius && fromHunter < best) {
                    best = fromHunter;
                    nearest = piece;
                }
            }
            if (!nearest) return true;
            WalkTo(nearest->gameObject().transform().position(), 0.2f, maxSeconds / 4);
            Frames(20);
        }
        return false;
    }
    // Follows `animal` as it roams until the crossbow has brought it down.
    bool HuntDown(const std::string& path, float maxSeconds = 40) {
        ember::GameObject* animal = world->Find(path);
        if (!animal) return false;
        const ember::Ref<ember::GameObject> hunted(animal);
        for (int tries = 0; tries < static_cast<int>(maxSeconds * 2); ++tries) {
            const ember::GameObject* target = hunted.Get();
            if (!target || !target->activeInHierarchy()) return true;
            const auto* health = target->GetComponent<Animal>();
            if (health && health->health <= 0) return true;
            WalkTo(target->transform().position(), 2.5f, 0.5f);
            Frames(10);
        }
        return false;
    }

    UpgradePanel* OpenPanel() const {
        ember::GameObject* panel = world->Find("World/UpgradeUI/UpgradePanel");
        return panel ? panel->GetComponent<UpgradePanel>() : nullptr;
    }
    // A finger taps upgrade button `index` of the open panel.
    void TapUpgradeButton(int index) {
        UpgradePanel* panel = OpenPanel();
        ASSERT_NE(panel, nullptr) << "the upgrade panel is not open";
        ASSERT_LT(index, static_cast<int>(panel->upgradeBtnsList.size()));
        UpgradeBtn* button = panel->upgradeBtnsList[index].Get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->upgradeBtnTransform);
        Tap(*button->upgradeBtnTransform);
    }

    // The design events about tutorial steps, in order.
    std::vector<std::string> StepDesignEvents() const {
        std::vector<std::string> ids;
        for (const std::string& id : analytics->DesignEventIds())
            if (id.rfind("TutorialStep", 0) == 0) ids.push_back(id);
        return ids;
    }
};

}  // namespace emberwood::test
