/*
 * Checks which goal the autopilot picks from a Sight, a plain snapshot of what is on screen, with
 * no game world running. Camp() builds a common starting picture, each test changes a few fields,
 * and Choose answers with a kind, a text and a place to walk to or tap. The text matters beyond
 * messages: Avoid takes the same wording to set a goal aside until a given time. That memory lives
 * in the chooser, so the table makes a new one per row while the last test keeps one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "autopilot/GoalChooser.h"

using namespace ember;
using namespace emberwood;

namespace {

// The camp as the autopilot sees it after the tutorial: the hunter in the middle, the grill's
// and the counter's spots, the upgrade building, one open bridge, an animal and a wallow.
Sight Camp() {
    Sight s;
    s.hunterSeen = true;
    s.hunter = Vec3(0, 0, 0);
    s.capacity = 10;
    s.grillDropOff = {true, Vec3(-4, 0, 5)};
    s.grillPickUp = {true, Vec3(-2, 0, 5)};
    // Selling raw meat, serving cooked meat and collecting money have separate spots 1.4 apart
    // along the counter, so the target shows which errand was chosen.
    s.exchange = {true, Vec3(2.4f, 0, 4.5f)};
    s.serve = {true, Vec3(3.8f, 0, 4.5f)};
    s.moneySpot = {true, Vec3(5.2f, 0, 4.5f)};
    s.upgradeSpot = {true, Vec3(7, 0, -3.8f)};
    s.wayOut = {true, Vec3(-6.8f, 0, 7.8f)};
    // Index, then price: capacity, index 1, is the cheapest at 40, which the money amounts in the
    // rows below are set against.
    s.upgrades = {{0, 50}, {1, 40}, {2, 200}};
    // The number is what is still to pay. The first flag says whether the site is open: South's
    // false keeps it unpaid even when 300 money covers its 250.
    s.sites = {{"Bridge_East", Vec3(12, 0, 0), 60, true, true},
               {"Bridge_South", Vec3(0, 0, -12), 250, false, true}};
    s.animals = {Vec3(-6, 0, -6)};
    // Half a unit off the animal on both axes, so calling the herd and hunting have different
    // targets.
    s.herds = {Vec3(-6.5f, 0, -6.5f)};
    return s;
}

// change edits a fresh Camp(), so a row lists only what differs from it; what must equal the
// goal's text exactly.
struct Case {
    const char* name;
    std::function<void(Sight&)> change;
    std::string what;
    Vec3 target{0.0f};
};

// What a person would do next, one situation per row.
TEST(GoalChooser, PicksWhatAPlayerWouldDoNext) {
    const Case cases[] = {
        {"nothing carried: hunt", [](Sight&) {}, "hunt the nearest animal", {-6, 0, -6}},
        {"meat lying about comes first",
         [](Sight& s) {
             s.meat = {{1, 0, 2}};
         },
         "pick up the meat lying about",
         {1, 0, 2}},
        {"cooked meat in hand: serve",
         [](Sight& s) { s.cooked = 2; },
         "serve the cooked meat at the counter",
         {3.8f, 0, 4.5f}},
        {"a full back: to the grill",
         [](Sight& s) { s.raw = 10; },
         "bring the raw meat to the grill",
         {-4, 0, 5}},
        {"the helpers' meat fills the count: the piece close by is left, the back goes to the grill",
         [](Sight& s) {
             // Only 7 pieces are on the back, but the count of 10 already reaches the capacity of
             // 10, so there is no room for the piece at (1, 0, 2).
             s.raw = 7, s.rawCounted = 10, s.grillRaw = 3;
             s.meat = {{1, 0, 2}};
         },
         "bring the raw meat to the grill",
         {-4, 0, 5}},
        {"a full back and a busy grill: sell",
         [](Sight& s) { s.raw = 10, s.grillRaw = 9; },
         "sell the raw meat at the counter",
         {2.4f, 0, 4.5f}},
        {"a handful of money waits",
         [](Sight& s) { s.counterMoney = 8; },
         "collect the money at the counter",
         {5.2f, 0, 4.5f}},
        {"nothing left to load on the grill and a batch on the back: the grill before the money",
         [](Sight& s) {
             // grillRaw stays unset, so nothing waits to be loaded. Three pieces make a batch,
             // where the row with 2 hunts on, and the batch beats the 8 money that wins in the row
             // above.
             s.raw = 3, s.grillCooking = 2;
             s.counterMoney = 8;
         },
         "bring the raw meat to the grill",
         {-4, 0, 5}},
        {"raw meat still waiting on the grill: a batch on the back hunts on",
         [](Sight& s) { s.raw = 4, s.grillRaw = 2; },
         "hunt the nearest animal",
         {-6, 0, -6}},
        {"less than a batch for an empty grill: hunt on",
         [](Sight& s) { s.raw = 2; },
         "hunt the nearest animal",
         {-6, 0, -6}},
        {"out on a hunt a handful of money waits: the back is filled first",
         [](Sight& s) {
             // The animal is about 2.2 away and the money about 25; from the middle of the camp
             // the same 8 money is fetched.
             s.hunter = Vec3(30, 0, 0);
             s.animals = {{32, 0, 1}};
             s.counterMoney = 8;
         },
         "hunt the nearest animal",
         {32, 0, 1}},
        {"out on a hunt a cooked batch waits on a busy grill: the back is filled first",
         [](Sight& s) {
             s.hunter = Vec3(30, 0, 0);
             s.animals = {{32, 0, 1}};
             s.grillRaw = 3;
             s.grillCooked = 3;
         },
         "hunt the nearest animal",
         {32, 0, 1}},
        {"money on the counter that buys the next thing calls the hunter back from afar",
         [](Sight& s) {
             // 36 in hand and 5 on the counter make 41, enough for the capacity upgrade at 40,
             // which makes the long walk worthwhile.
             s.hunter = Vec3(30, 0, 0);
             s.animals = {{32, 0, 1}};
             s.money = 36;
             s.counterMoney = 5;
         },
         "collect the money at the counter",
         {5.2f, 0, 4.5f}},
        {"one box far off is not worth the walk",
         [](Sight& s) { s.counterMoney = 1; },
         "hunt the nearest animal",
         {-6, 0, -6}},
        {"the cheapest thing money buys: capacity",
         [](Sight& s) { s.money = 45; },
         "buy the capacity upgrade at the upgrade building",
         {7, 0, -3.8f}},
        {"a bridge cheaper than any upgrade left",
         [](Sight& s) {
             // 70 covers the 60 missing on Bridge_East but not the cheapest upgrade, now 120.
             s.money = 70;
             s.upgrades = {{0, 150}, {1, 120}, {2, 200}};
         },
         "pay for Bridge_East",
         {12, 0, 0}},
        {"a locked bridge is not paid",
         [](Sight& s) {
             // With the open bridge gone and every price 0, the 300 money finds nothing to buy: a
             // price of 0 takes an upgrade out of the choice.
             s.money = 300;
             s.sites.erase(s.sites.begin());
             s.upgrades = {{0, 0}, {1, 0}, {2, 0}};
         },
         "hunt the nearest animal",
         {-6, 0, -6}},
        {"no bow: out through the tent",
         [](Sight& s) { s.armed = false; },
         "take up the bow at the tent's way out",
         {-6.8f, 0, 7.8f}},
        {"no animal in reach: call the herd",
         [](Sight& s) { s.animals.clear(); },
         "call a herd out at its wallow",
         {-6.5f, 0, -6.5f}},
        {"cooked meat waiting on the grill",
         [](Sight& s) { s.grillCooked = 3; },
         "fetch the cooked meat",
         {-2, 0, 5}},
        {"stays on the pick-up while meat is left",
         [](Sight& s) {
             // The hunter stands 0.2 from the pick-up. A full back would otherwise send him to the
             // grill, but the one cooked piece left holds him.
             s.hunter = Vec3(-2, 0, 5.2f);
             s.grillCooked = 1;
             s.raw = 10;
         },
         "fetch the cooked meat",
         {-2, 0, 5}},
        {"meat still cooking: wait a step beside the pick-up, which acts only when stepped on",
         [](Sight& s) {
             // Without animals or herds, waiting is what remains. The spot lies 1.6 from the
             // pick-up (-2, 5) towards the hunter at the origin: 1.6 * (2, -5) / 5.385 = (0.594,
             // -1.486), giving (-1.406, 3.514).
             s.animals.clear();
             s.herds.clear();
             s.grillCooking = 2;
         },
         "wait beside the grill for the cooked meat",
         {-1.405774f, 0, 3.514437f}},
        {"tutorial: off the pick-up until the three pieces are cooked",
         [](Sight& s) {
             // The marker sits on the pick-up itself, yet the goal is to step off it: the hunter
             // is on its +z side, so 1.6 that way gives z = 5 + 1.6 = 6.6.
             s.tutorialStep = 5;
             s.marker = Vec3(-2, 0, 5);
             s.hunter = Vec3(-2, 0, 5.2f);
             s.grillCooking = 3;
         },
         "wait beside the grill for the cooked meat",
         {-2, 0, 6.6f}},
        {"tutorial: the spot beside the marker",
         [](Sight& s) {
             // The first spot is 1.1 from the marker and the other over 6, so the near spot
             // becomes the target in place of the marker.
             s.tutorialStep = 0;
             s.marker = Vec3(-2.3f, 0, 1.6f);
             s.spots = {{-2.3f, 0, 0.5f}, {3.8f, 0, 4.5f}};
         },
         "follow the tutorial to step 0",
         {-2.3f, 0, 0.5f}},
        {"tutorial: the hog that carries the marker",
         [](Sight& s) {
             // No spots are listed here, so the marker's own position is the target.
             s.tutorialStep = 3;
             s.marker = Vec3(-4.5f, 0, -3.5f);
         },
         "follow the tutorial to step 3",
         {-4.5f, 0, -3.5f}},
        {"tutorial: raw meat for the grill is hunted first",
         [](Sight& s) {
             s.tutorialStep = 4;
             s.marker = Vec3(-4, 0, 5);
         },
         "hunt the nearest animal",
         {-6, 0, -6}},
        {"tutorial: the upgrade step waits for its price",
         [](Sight& s) {
             // The marker is on the upgrade building, but 20 is short of the lowest price, 40.
             s.tutorialStep = 9;
             s.marker = Vec3(7, 0, -3.8f);
             s.money = 20;
         },
         "hunt the nearest animal",
         {-6, 0, -6}},
    };
    for (const Case& c : cases) {
        Sight s = Camp();
        c.change(s);
        Goal g = GoalChooser().Choose(s);
        EXPECT_EQ(g.kind, Goal::Kind::Walk) << c.name;
        EXPECT_EQ(g.what, c.what) << c.name;
        // Height is not compared; the tolerance allows for rounding in the computed waiting spots.
        EXPECT_NEAR(g.target.x, c.target.x, 1e-4f) << c.name;
        EXPECT_NEAR(g.target.z, c.target.z, 1e-4f) << c.name;
    }
}

// On an open panel the cheapest lit button is tapped where it shows; a grey one never is.
TEST(GoalChooser, TapsTheCheapestLitButtonOfAnOpenPanel) {
    Sight s = Camp();
    s.hunter = s.upgradeSpot.position;
    s.money = 60;
    s.panelOpen = true;
    // 60 money pays for index 0 at 50 or index 1 at 40, and both are lit, so price decides.
    s.buttons = {{0, {100, 800}, true}, {1, {270, 800}, true}, {2, {440, 800}, false}};
    Goal g = GoalChooser().Choose(s);
    EXPECT_EQ(g.kind, Goal::Kind::Tap);
    EXPECT_EQ(g.what, "buy the capacity upgrade");
    EXPECT_EQ(g.tap, Vec2(270, 800));

    for (Sight::Button& b : s.buttons) b.available = false;
    s.money = 10;
    EXPECT_EQ(GoalChooser().Choose(s).what, "take up the bow at the tent's way out")
        << "nothing to buy: walk on, out the way the bow is taken up again (it goes away off the spot)";
}

// A goal set aside is passed over until its time is up; with the hunter out of sight there
// is nothing to do.
TEST(GoalChooser, PassesOverAGoalSetAside) {
    Sight s = Camp();
    s.cooked = 2;
    GoalChooser chooser;
    chooser.Avoid("serve the cooked meat at the counter", 45);
    s.time = 10;
    EXPECT_EQ(chooser.Choose(s).what, "hunt the nearest animal");
    // The end time is exclusive: at exactly 45 the goal may be chosen again.
    s.time = 45;
    EXPECT_EQ(chooser.Choose(s).what, "serve the cooked meat at the counter");

    chooser.Avoid("hunt the nearest animal", 100);
    // With nothing left to serve, the hunt would come next, but it is set aside until 100.
    s.cooked = 0;
    s.time = 50;
    EXPECT_EQ(chooser.Choose(s).what, "call a herd out at its wallow") << "the hunt aside: the herd";

    s.hunterSeen = false;
    EXPECT_EQ(chooser.Choose(s).kind, Goal::Kind::Idle);
}

}  // namespace
