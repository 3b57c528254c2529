/*
 * Builds a fresh Sight from the live scene on each call and keeps nothing between calls. The
 * hunter is read first, because the search for animals, herds and meat measures distances and
 * paths from where it stands. Stations, building sites and the screen are read without needing the
 * hunter. Positions are in world space, while the stick's anchor and the button centres are in
 * window pixels, ready to be used as touches.
 */
#include "autopilot/ScenePerception.h"

#include <cmath>

#include "animals/Animal.h"
#include "animals/AnimalSpawner.h"
#include "building/Construction.h"
#include "building/UpgradeBtn.h"
#include "building/UpgradePanel.h"
#include "carrying/Resource.h"
#include "carrying/Stacker.h"
#include "core/GameManager.h"
#include "core/InGamePanel.h"
#include "core/UIController.h"
#include "kitchen/Cooking.h"
#include "kitchen/ExchangeBuilding.h"
#include "kitchen/TriggerPoint.h"
#include "platform/camera/MainCamera.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialPoint.h"

namespace emberwood {

namespace {

// The pile's size is the number of children under the stacker's collector; a missing stacker or
// collector counts as an empty pile.
int PileCount(const Stacker* stacker) {
    const ember::GameObject* pile = stacker ? stacker->collector.Get() : nullptr;
    return pile ? pile->transform().childCount() : 0;
}

// Whether the hunter can walk from `from` to within `near` of `to` over the mesh.
bool Reachable(ember::Vec3 from, ember::Vec3 to, float near) {
    // A route that stops short is still accepted if its last corner lies within `near` of the
    // goal. Height is left out, so callers that care about it must check it themselves.
    ember::NavPath path = ember::NavMesh::CalculatePath(from, to);
    if (path.status == ember::NavPathStatus::Invalid || path.corners.empty()) return false;
    ember::Vec3 end = path.corners.back();
    return std::hypot(end.x - to.x, end.z - to.z) <= near;
}

// What standing on the spot does, told by the operation its completed wait sets off.
const ember::EventBinding* Action(const TriggerPoint& point) {
    // Only the first binding is looked at, so its place in the event list decides how the spot is
    // recognised. The pointer leads into the point's own list and must not outlive a change to it.
    const auto& bindings = point.actionAfter_StopOnTrigger.bindings;
    return bindings.empty() ? nullptr : &bindings.front();
}

// A vector with almost no ground part gives zero rather than a division by a tiny length.
ember::Vec3 Ground(ember::Vec3 v) {
    float length = std::hypot(v.x, v.z);
    return length > 1e-6f ? ember::Vec3(v.x / length, 0, v.z / length) : ember::Vec3(0.0f);
}

}  // namespace

Sight ScenePerception::Look(ember::World& world, ember::Vec2 window) const {
    Sight sight;
    sight.time = world.clock().time;
    LookAtHunter(sight);
    LookAtSpots(world, sight);
    LookAtSites(world, sight);
    // Without a hunter there is no starting point for the path queries, so animals, herds and meat
    // are skipped.
    if (sight.hunterSeen) LookAtLife(world, sight);
    LookAtScreen(world, window, sight);
    return sight;
}

void ScenePerception::LookAtHunter(Sight& sight) {
    // Each singleton is checked on its own; a missing one leaves its part of the Sight at the
    // defaults.
    if (PlayerController* hunter = PlayerController::instance) {
        sight.hunterSeen = true;
        sight.hunter = hunter->transform().position();
        sight.raw = PileCount(hunter->stacker.Get());
        sight.cooked = PileCount(hunter->burgirStacker.Get());
        const ember::GameObject* bow = hunter->weapon.Get();
        // With no weapon assigned the hunter counts as armed, so the chooser does not send it to
        // the tent's way out for a bow.
        sight.armed = !bow || bow->activeInHierarchy();
    }
    if (GameManager* game = GameManager::instance) {
        sight.money = game->resourcesManager.moneyCount;
        sight.capacity = static_cast<int>(game->resourcesManager.maxCapacity);
        // This count can differ from the pile on the back; the chooser takes the larger of the two
        // when it decides whether the back is full.
        sight.rawCounted = game->resourcesManager.ResourceCount(0);
        for (std::size_t i = 0; i < game->upgradeStats.size(); ++i) {
            const UpgradeStats& stats = game->upgradeStats[i];
            // The price wanted is the one after the current level. With three prices, upgradeIndex
            // -1 reads the first and 2 runs past the end, giving 0, which the chooser takes as
            // nothing left to buy.
            std::size_t next = static_cast<std::size_t>(stats.upgradeIndex + 1);
            sight.upgrades.push_back(
                {static_cast<int>(i), next < stats.prices.size() ? stats.prices[next] : 0});
        }
    }
    if (TutorialController* tutorial = TutorialController::instance) {
        int step = tutorial->activeTutorialIndex;
        if (tutorial->tutrialEnabled && step < TutorialController::kFinished) sight.tutorialStep = step;
        TutorialPoint* point = tutorial->activeTutorialPoint.Get();
        // The marker counts only when the active point belongs to the current step, so a point
        // left from another step is not followed.
        if (sight.tutorialStep && point && point->tutorialPointIndex == step && point->isActiveAndEnabled())
            sight.marker = point->transform().position();
    }
}

void ScenePerception::LookAtSpots(ember::World& world, Sight& sight) {
    for (TriggerPoint* point : world.FindObjectsOfType<TriggerPoint>()) {
        const ember::EventBinding* action = Action(*point);
        Sight::Spot spot{true, point->transform().position()};
        // Every trigger point is listed, even one without an action, because the chooser moves a
        // tutorial marker onto the nearest spot beside it.
        sight.spots.push_back(spot.position);
        if (!action) continue;
        const std::string& m = action->method;
        // Stations are told apart by the component and method names in the binding. Renaming
        // either leaves its spot unseen, and the chooser then makes no goal for it. If several
        // points share an action, the last one found wins.
        if (action->component == "Cooking") {
            if (m == "PlaceRawMeat") sight.grillDropOff = spot;
            if (m == "StartMeatPickUp") sight.grillPickUp = spot;
        } else if (action->component == "ExchangeBuilding") {
            if (m == "StartExchanging") sight.exchange = spot;
            if (m == "PlaceCookedMeat") sight.serve = spot;
            if (m == "StartMoneyPickUp") sight.moneySpot = spot;
        } else if (action->component == "UpgradeBuilding" && m == "ShowUpgradePanel") {
            sight.upgradeSpot = spot;
        }
    }
    for (ember::BoxCollider* box : world.FindObjectsOfType<ember::BoxCollider>())
        if (box->gameObject().CompareTag("OutDoor")) sight.wayOut = {true, box->transform().position()};
    if (Cooking* grill = world.FindObjectOfType<Cooking>()) {
        sight.grillRaw = grill->RawCount();
        sight.grillCooking = grill->CookingCount();
        sight.grillCooked = grill->CookedCount();
    }
    if (ExchangeBuilding* counter = world.FindObjectOfType<ExchangeBuilding>()) {
        sight.counterMoney = counter->MoneyBoxCount();
        sight.counterMeat = counter->CounterMeatCount();
    }
}

void ScenePerception::LookAtSites(ember::World& world, Sight& sight) {
    for (Construction* site : world.FindObjectsOfType<Construction>()) {
        if (site->IsBuilt()) continue;
        Sight::Site seen;
        ember::Transform* parent = site->transform().parent();
        // The name becomes part of the goal's description, which is also the key for setting goals
        // aside, so sites with equal names are set aside together.
        seen.name = parent ? parent->gameObject().name : site->gameObject().name;
        seen.position = site->transform().position();
        // What is still owed, not the full price: a price of 20 with 5 paid gives 15, which the
        // chooser compares with the money in hand.
        seen.missing = site->constructionPrice - site->constructionHaveItems;
        seen.unlocked = !site->needsUnlock || site->unlocked;
        seen.bridge = site->isBridge;
        sight.sites.push_back(seen);
    }
}

void ScenePerception::LookAtLife(ember::World& world, Sight& sight) {
    constexpr float kLookFor = 60.0f;     // metres: the islands the view can pan over
    constexpr float kWithinReach = 0.6f;  // metres above or below the hunter's feet
    for (Animal* animal : world.FindObjectsOfType<Animal>()) {
        if (animal->IsDead() || animal->health <= 0) continue;
        ember::Vec3 p = animal->transform().position();
        // The plain distance test comes first and spares far animals a path query.
        if (std::hypot(p.x - sight.hunter.x, p.z - sight.hunter.z) > kLookFor) continue;
        // The 2 metres match the radius at which the chooser's hunt goal stops, so an animal just
        // off the mesh can still be hunted.
        if (Reachable(sight.hunter, p, 2.0f)) sight.animals.push_back(p);
    }
    for (AnimalSpawner* spawner : world.FindObjectsOfType<AnimalSpawner>()) {
        ember::Vec3 p = spawner->transform().position();
        // Herds have no distance limit, since the chooser walks to the nearest one however far it
        // is when no animal is left to hunt.
        if (Reachable(sight.hunter, p, 1.0f)) sight.herds.push_back(p);
    }
    for (Resource* piece : world.FindObjectsOfType<Resource>()) {
        // Resource index 0 is the kind that the raw count also reads; pieces already picked up are
        // left out.
        if (piece->pickedUp || piece->resourceIndex != 0 || !piece->gameObject().CompareTag("Resource"))
            continue;
        ember::Vec3 p = piece->transform().position();
        // Only pieces on the ground the hunter walks on: not one up on a rock or falling.
        if (std::fabs(p.y - sight.hunter.y) > kWithinReach) continue;
        if (std::hypot(p.x - sight.hunter.x, p.z - sight.hunter.z) > 20.0f) continue;
        if (Reachable(sight.hunter, p, 0.8f)) sight.meat.push_back(p);
    }
}

void ScenePerception::LookAtScreen(ember::World& world, ember::Vec2 window, Sight& sight) {
    sight.cameraForward = Ground(ember::MainCamera::forward());
    sight.cameraRight = Ground(ember::MainCamera::right());
    // The hunter walks along the camera's forward as it is, pitched down: the stick's vertical
    // moves it by the forward's length on the ground.
    ember::Vec3 f = ember::MainCamera::forward();
    // A forward of (0, -0.8, 0.6) becomes (0, 0, 1) on the ground and is then scaled by 0.6 to (0,
    // 0, 0.6).
    sight.cameraForward *= std::hypot(f.x, f.z);
    ember::Vec3 r = ember::MainCamera::right();
    sight.cameraRight *= std::hypot(r.x, r.z);

    ember::UiSystem* ui = world.FindSystem<ember::UiSystem>();
    // The camera directions are already filled in here; without a UI or a window area, the stick,
    // panel and buttons stay at their defaults.
    if (!ui || window.x <= 0 || window.y <= 0) return;
    UIController* hud = UIController::instance;
    InGamePanel* panel = hud ? hud->inGamePanel.Get() : nullptr;
    ember::Joystick* stick = panel ? panel->joystick.Get() : nullptr;
    if (stick && stick->isActiveAndEnabled()) {
        // The thumb goes down in the lower middle of the screen, where a right thumb rests,
        // and off any button.
        const ember::Vec2 candidates[] = {
            {0.5f, 0.72f}, {0.5f, 0.6f}, {0.3f, 0.7f}, {0.7f, 0.7f}, {0.5f, 0.45f}};
        // The first point that fits wins, so the order is the order of preference. In a 1000 by
        // 800 window the first try is (500, 576).
        for (ember::Vec2 c : candidates) {
            ember::Vec2 p(c.x * window.x, c.y * window.y);
            if (ui->JoystickAt(p) == stick && !ui->ButtonAt(p)) {
                sight.stickSeen = true;
                sight.stickAnchor = p;
                break;
            }
        }
        // A full push: the stick's range in the canvas, in window pixels, and a little more.
        if (const ember::Canvas* canvas = ember::UiLayout::CanvasOf(stick->gameObject())) {
            // Subtracting the two mapped points cancels the canvas offset and leaves its scale: a
            // range of 100 at two pixels per unit gives 200, and 220 with the extra tenth.
            ember::Vec2 a = ui->CanvasToWindow(*canvas, ember::Vec2(0.0f));
            ember::Vec2 b = ui->CanvasToWindow(*canvas, ember::Vec2(stick->handleRange, 0.0f));
            sight.stickReach = std::fabs(b.x - a.x) * 1.1f;
        }
    }
    for (UpgradePanel* upgradePanel : world.FindObjectsOfType<UpgradePanel>()) {
        // A panel counts as open even if none of its buttons can be used; the autopilot starts its
        // settling time from this flag.
        sight.panelOpen = true;
        for (const ember::Ref<UpgradeBtn>& ref : upgradePanel->upgradeBtnsList) {
            UpgradeBtn* btn = ref.Get();
            if (!btn || !btn->isActiveAndEnabled()) continue;
            ember::Button* button = btn->gameObject().GetComponentInChildren<ember::Button>();
            if (!button || !button->isActiveAndEnabled()) continue;
            // The centre is taken from the rectangle in window pixels, the unit a tap goal
            // expects.
            ember::UiRect rect = ui->WindowRect(button->gameObject());
            Sight::Button seen;
            seen.upgrade = btn->upgradeStatsIndex;
            seen.centre = (rect.min + rect.max) * 0.5f;
            // Both the upgrade entry and its UI button must accept input. One that does not is
            // still listed, and the chooser passes over it.
            seen.available = btn->interactable && button->interactable;
            sight.buttons.push_back(seen);
        }
    }
}

}  // namespace emberwood
