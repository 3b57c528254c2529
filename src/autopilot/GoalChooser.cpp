#include "autopilot/GoalChooser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace emberwood {

namespace {

constexpr float kStandRadius = 0.35f;  // on a stand-on spot
constexpr float kShootRadius = 2.0f;   // close enough for the bow to reach an animal
constexpr float kMeatRadius = 0.3f;    // touching a piece picks it up
constexpr int kMoneyWorthAWalk = 8;    // boxes on the counter
constexpr int kGrillBatch = 3;         // pieces the grill cooks at once
// Money and a cooked batch call the hunter back only within this of them: out on a hunt it
// fills its back first, as a player would, rather than walking home for every handful.
constexpr float kCampReach = 10.0f;
constexpr float kSpotBesideMarker = 1.6f;
constexpr float kBesideSpot = 1.6f;  // clear of a stand-on spot's volume, a step from it

const char* kUpgradeNames[] = {"damage", "capacity", "helper"};

// The back is full once the screen's raw-meat count reaches the capacity, whatever lies on it:
// the helpers' meat counts too, and the game leaves a piece lying when the count is full.
bool BackFull(const Sight& s) {
    return std::max(s.raw, s.rawCounted) >= s.capacity;
}

// The least an upgrade costs; 0 with none left to buy.
int CheapestUpgrade(const Sight& s) {
    int cheapest = 0;
    for (const Sight::Upgrade& u : s.upgrades)
        if (u.price > 0 && (cheapest == 0 || u.price < cheapest)) cheapest = u.price;
    return cheapest;
}

// The least anything money is spent on costs, an upgrade or what an open site still needs; 0
// with nothing to buy.
int CheapestBuy(const Sight& s) {
    int cheapest = CheapestUpgrade(s);
    for (const Sight::Site& site : s.sites)
        if (site.unlocked && site.missing > 0 && (cheapest == 0 || site.missing < cheapest))
            cheapest = site.missing;
    return cheapest;
}

Goal Walk(std::string what, ember::Vec3 target, float radius) {
    Goal g;
    g.kind = Goal::Kind::Walk;
    g.what = std::move(what);
    g.target = target;
    g.arriveRadius = radius;
    return g;
}

Goal StandOn(const Sight::Spot& spot, std::string what) {
    if (!spot.seen) return {};
    return Walk(std::move(what), spot.position, kStandRadius);
}

// A spot acts once, as it is stepped on: the hunter waits a step beside it until there is
// something to take, and steps off it if it stands there already.
Goal WaitBeside(const Sight::Spot& spot, ember::Vec3 hunter, std::string what) {
    if (!spot.seen) return {};
    const float length = ember::math::FlatDistance(hunter, spot.position);
    ember::Vec3 away = length > 0.05f ? (hunter - spot.position) / length : ember::Vec3(1, 0, 0);
    away.y = 0;
    return Walk(std::move(what), spot.position + away * kBesideSpot, kStandRadius);
}

// The nearest of `points` to `from` closer than `within`, or none.
const ember::Vec3* Nearest(const std::vector<ember::Vec3>& points, ember::Vec3 from, float within) {
    const ember::Vec3* best = nullptr;
    float bestDistance = within;
    for (const ember::Vec3& p : points) {
        float d = ember::math::FlatDistance(from, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = &p;
        }
    }
    return best;
}

const char* UpgradeName(int upgrade) {
    return upgrade >= 0 && upgrade < 3 ? kUpgradeNames[upgrade] : "unknown";
}

}  // namespace

bool GoalChooser::Avoided(const Goal& goal, double now) const {
    auto it = avoided_.find(goal.what);
    return it != avoided_.end() && now < it->second;
}

Goal GoalChooser::Choose(const Sight& s) const {
    if (!s.hunterSeen) return {};
    // An open panel first: a lit button is bought (the cheapest), else the hunter walks on.
    if (s.panelOpen) {
        const Sight::Button* pick = nullptr;
        int pickPrice = std::numeric_limits<int>::max();
        for (const Sight::Button& b : s.buttons) {
            if (!b.available) continue;
            int price = std::numeric_limits<int>::max() - 1;
            for (const Sight::Upgrade& u : s.upgrades)
                if (u.upgrade == b.upgrade && u.price > 0) price = u.price;
            if (price < pickPrice) {
                pickPrice = price;
                pick = &b;
            }
        }
        if (pick) {
            Goal g;
            g.kind = Goal::Kind::Tap;
            g.what = std::string("buy the ") + UpgradeName(pick->upgrade) + " upgrade";
            g.tap = pick->centre;
            if (!Avoided(g, s.time)) return g;
        }
    }
    Goal g = TutorialGoal(s);
    if (g.kind != Goal::Kind::Idle && !Avoided(g, s.time)) return g;
    g = LoopGoal(s);
    if (g.kind != Goal::Kind::Idle && !Avoided(g, s.time)) return g;
    // Everything avoided: meat and animals are always worth a walk.
    g = GatherGoal(s);
    return Avoided(g, s.time) ? Goal{} : g;
}

Goal GoalChooser::TutorialGoal(const Sight& s) const {
    if (!s.tutorialStep || !s.marker) return {};
    const int step = *s.tutorialStep;
    const int meatAround = s.raw + s.cooked + s.grillRaw + s.grillCooking + s.grillCooked;
    // Steps that need meat or money the hunter does not have yet: the loop fetches it first.
    if (step == 4 && s.raw == 0) return {};
    if (step == 5 && s.cooked + s.grillRaw + s.grillCooking + s.grillCooked < 3) {
        if (s.raw > 0) return StandOn(s.grillDropOff, "bring the raw meat to the grill");
        return {};
    }
    // The step wants three cooked pieces in hand: they are taken in one visit once all are done.
    if (step == 5 && s.cooked + s.grillCooked < 3)
        return WaitBeside(s.grillPickUp, s.hunter, "wait beside the grill for the cooked meat");
    if (step == 6 && s.cooked == 0 && meatAround == 0) return {};
    if ((step == 1 || step == 2) && s.money == 0) return {};
    if (step == 9 && !s.panelOpen && s.money < CheapestUpgrade(s)) return {};
    // Meat lying close by is picked up on the way (the first hog's pieces, before step 4).
    if (step >= 4 && !BackFull(s))
        if (const ember::Vec3* piece = Nearest(s.meat, s.hunter, 10.0f))
            return Walk("pick up the meat lying about", *piece, kMeatRadius);
    // A marker over a station points at its stand-on spot just beside it.
    ember::Vec3 target = *s.marker;
    if (const ember::Vec3* spot = Nearest(s.spots, *s.marker, kSpotBesideMarker)) target = *spot;
    float radius = step == 3 ? kShootRadius : kStandRadius;
    return Walk("follow the tutorial to step " + std::to_string(step), target, radius);
}

Goal GoalChooser::SpendGoal(const Sight& s) const {
    if (s.money <= 0) return {};
    const Sight::Site* site = nullptr;
    for (const Sight::Site& candidate : s.sites)
        if (candidate.unlocked && candidate.missing > 0 && candidate.missing <= s.money &&
            (!site || candidate.missing < site->missing))
            site = &candidate;
    const Sight::Upgrade* upgrade = nullptr;
    if (s.upgradeSpot.seen)
        for (const Sight::Upgrade& u : s.upgrades)
            if (u.price > 0 && u.price <= s.money && (!upgrade || u.price < upgrade->price)) upgrade = &u;
    if (site && (!upgrade || site->missing <= upgrade->price))
        return Walk("pay for " + site->name, site->position, kStandRadius);
    if (upgrade)
        return StandOn(s.upgradeSpot, std::string("buy the ") + UpgradeName(upgrade->upgrade) +
                                          " upgrade at the upgrade building");
    return {};
}

Goal GoalChooser::GatherGoal(const Sight& s) const {
    if (BackFull(s)) return {};
    auto open = [this, &s](Goal g) { return Avoided(g, s.time) ? Goal{} : g; };
    Goal g;
    if (const ember::Vec3* piece = Nearest(s.meat, s.hunter, 15.0f))
        g = open(Walk("pick up the meat lying about", *piece, kMeatRadius));
    // Without the bow (put away indoors or at the upgrade building) the hunter takes it up
    // again on the way out of the tent. At the open panel the bow is held up only there: it goes
    // away as the hunter steps off the spot, so the hunter walks on the way out and does not
    // turn back over the spot (which would hold it up again) once it finds its hands empty.
    const bool bowInHand = s.armed && !s.panelOpen;
    if (g.kind == Goal::Kind::Idle && !bowInHand && s.wayOut.seen)
        g = open(Walk("take up the bow at the tent's way out", s.wayOut.position, 0.2f));
    if (g.kind == Goal::Kind::Idle)
        if (const ember::Vec3* animal = Nearest(s.animals, s.hunter, std::numeric_limits<float>::max()))
            g = open(Walk("hunt the nearest animal", *animal, kShootRadius));
    // No animal in reach: walking through a herd's wallow calls the herd out again.
    if (g.kind == Goal::Kind::Idle)
        if (const ember::Vec3* wallow = Nearest(s.herds, s.hunter, std::numeric_limits<float>::max()))
            g = open(Walk("call a herd out at its wallow", *wallow, kStandRadius));
    return g;
}

Goal GoalChooser::LoopGoal(const Sight& s) const {
    auto near = [&s](const Sight::Spot& spot, float reach) {
        return spot.seen && ember::math::FlatDistance(s.hunter, spot.position) < reach;
    };
    auto on = [&near](const Sight::Spot& spot) { return near(spot, 0.6f); };
    // A spot still at work keeps the hunter on it until it is done.
    if (on(s.grillPickUp) && s.grillCooked > 0) return StandOn(s.grillPickUp, "fetch the cooked meat");
    if (on(s.moneySpot) && s.counterMoney > 0)
        return StandOn(s.moneySpot, "collect the money at the counter");
    if (s.cooked > 0 && s.serve.seen) return StandOn(s.serve, "serve the cooked meat at the counter");
    if (Goal spend = SpendGoal(s); spend.kind != Goal::Kind::Idle && !Avoided(spend, s.time)) return spend;
    if (s.raw > 0 && BackFull(s)) {
        // A grill with a long queue already: the counter buys the raw meat at once.
        if (s.grillRaw + s.grillCooking >= 9 && s.exchange.seen)
            return StandOn(s.exchange, "sell the raw meat at the counter");
        if (s.grillDropOff.seen) return StandOn(s.grillDropOff, "bring the raw meat to the grill");
        if (s.exchange.seen) return StandOn(s.exchange, "sell the raw meat at the counter");
    }
    // A grill with nothing waiting to go on its slots gets what the hunter carries as soon as
    // that fills them, before anything else in the camp: customers wait on the grill.
    if (s.grillRaw == 0 && s.raw >= kGrillBatch && s.grillDropOff.seen)
        return StandOn(s.grillDropOff, "bring the raw meat to the grill");
    // Money is fetched when it pays for the next thing to buy, once a handful waits while the
    // hunter is in the camp, or on the way past the counter.
    const int price = CheapestBuy(s);
    const bool paysForSomething = price > s.money && s.money + s.counterMoney >= price;
    if (s.counterMoney > 0 && s.moneySpot.seen &&
        (paysForSomething || near(s.moneySpot, s.counterMoney >= kMoneyWorthAWalk ? kCampReach : 6.0f)))
        return StandOn(s.moneySpot, "collect the money at the counter");
    if (s.grillCooked >= 3 && near(s.grillPickUp, kCampReach))
        return StandOn(s.grillPickUp, "fetch the cooked meat");
    // A grill with nothing left to cook has its last pieces fetched: customers wait on them.
    if (s.grillRaw + s.grillCooking == 0 && s.grillCooked > 0 && s.grillPickUp.seen)
        return StandOn(s.grillPickUp, "fetch the cooked meat");
    if (Goal gather = GatherGoal(s); gather.kind != Goal::Kind::Idle && !Avoided(gather, s.time))
        return gather;
    if (s.raw > 0 && s.grillDropOff.seen) return StandOn(s.grillDropOff, "bring the raw meat to the grill");
    // The pick-up acts once a visit: the whole batch is taken when the grill has done it.
    if (s.grillCooked > 0 && s.grillCooking == 0) return StandOn(s.grillPickUp, "fetch the cooked meat");
    if (s.grillCooked + s.grillCooking > 0)
        return WaitBeside(s.grillPickUp, s.hunter, "wait beside the grill for the cooked meat");
    return {};
}

}  // namespace emberwood
