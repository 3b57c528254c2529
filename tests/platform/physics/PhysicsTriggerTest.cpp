/*
 * Checks the trigger calls of PhysicsSpace directly, without scene objects. A small scene owns the
 * space, gives colliders readable names and turns each listener event into a log entry, with a bar
 * after each step, so a test compares one string. A table covers the ways a pair starts and ends;
 * further tests fix the order of calls and what happens when a listener destroys colliders during
 * a step. The last test makes random changes and checks the rules each pair has to keep, not an
 * exact log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/PhysicsSpace.h"

using namespace ember;

namespace {

constexpr float kStep = 0.02f;
constexpr int kSolidLayer = 0;
constexpr int kGhostLayer = 5;  // interacts with nothing but itself

// A static trigger volume "zone" (2 m cube at the origin) and a log of the calls it causes.
// Each step's calls are followed by "|", and the script's own actions show in brackets, so a
// test sees whether a call came with a step or at once.
struct TriggerScene {
    PhysicsSpace space;
    // Entries outlive their colliders, so the Exit of a destroyed one can still be named. A
    // collider that a script makes directly through space, such as a mover's, has to be entered by
    // hand or it shows up with an empty name.
    std::map<ColliderId, std::string> names;
    std::vector<std::string> log;
    ColliderId zone;

    TriggerScene() {
        PhysicsLayers layers;
        layers.SetName(kGhostLayer, "Ghost");
        // Switches the ghost layer off against each layer but itself; the other layers keep their
        // default pairings.
        for (int i = 0; i < PhysicsLayers::kCount; ++i)
            if (i != kGhostLayer) layers.SetCollides(kGhostLayer, i, false);
        space.SetLayers(layers);
        // The listener holds this, so a TriggerScene must stay where it was constructed and not be
        // copied or moved.
        space.SetTriggerListener([this](const TriggerEvent& e) {
            const char* phase = e.phase == TriggerPhase::Enter  ? "Enter"
                                : e.phase == TriggerPhase::Stay ? "Stay"
                                                                : "Exit";
            log.push_back(std::string(phase) + " " + names[e.first] + "/" + names[e.second]);
        });
        // Made before anything a script adds. The earlier collider is named first in an event,
        // hence "zone/box" and not "box/zone".
        zone = Static("zone", ColliderShape::Box({2, 2, 2}), {0, 0, 0}, true);
    }

    // Leaves the description's body unset, which is what makes the collider static.
    ColliderId Static(const std::string& name, ColliderShape shape, Vec3 at, bool trigger) {
        ColliderDesc d;
        d.shape = shape;
        d.pose.position = at;
        d.isTrigger = trigger;
        ColliderId id = space.CreateCollider(d);
        names[id] = name;
        return id;
    }
    ColliderId OnBody(const std::string& name, BodyId body, ColliderShape shape, bool trigger = false) {
        ColliderDesc d;
        d.shape = shape;
        // Takes the body's current position, so the collider sits centred on the body wherever it
        // has moved by then.
        d.pose.position = space.BodyPosition(body);
        d.isTrigger = trigger;
        d.body = body;
        ColliderId id = space.CreateCollider(d);
        names[id] = name;
        return id;
    }
    BodyId Kinematic(Vec3 at) {
        BodyDesc d;
        d.type = BodyType::Kinematic;
        d.position = at;
        return space.CreateBody(d);
    }
    // Marks in the log where the script did something.
    void Note(const std::string& what) { log.push_back("(" + what + ")"); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            space.Step(kStep);
            log.push_back("|");
        }
    }
    std::string Log() const {
        std::string s;
        for (const auto& l : log) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

const Vec3 kFar{6, 0, 0};
const Vec3 kInside{0, 0, 0};
const Quat kNoTurn{1, 0, 0, 0};

}  // namespace

// Every way a pair can start and end, with the exact calls on both sides.
TEST(PhysicsTriggers, PairingTable) {
    struct Case {
        const char* name;
        std::function<void(TriggerScene&)> script;
        const char* calls;
    };
    const Case cases[] = {
        {"kinematic body passes through",
         [](TriggerScene& s) {
             // The 1 m box spans x from 5.5 to 6.5, clear of the zone's face at 1. SetBodyPose
             // jumps straight to the middle, with no steps on the way.
             BodyId b = s.Kinematic(kFar);
             s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step();
             s.space.SetBodyPose(b, kInside, kNoTurn);
             s.Note("in");
             s.Step(3);
             s.space.SetBodyPose(b, kFar, kNoTurn);
             s.Note("out");
             s.Step(2);
         },
         "| (in) Enter zone/box | Stay zone/box | Stay zone/box | (out) Exit zone/box | |"},
        {"character mover walks in and out",
         [](TriggerScene& s) {
             MoverDesc d;
             d.position = {-3, -1, 0};
             d.center = {0, 1, 0};
             MoverId m = s.space.CreateMover(d);
             // The mover brings its own collider, so its name is added here for the log.
             s.names[s.space.MoverCollider(m)] = "mover";
             s.Step();
             s.space.Move(m, {3, 0, 0});
             s.Step(2);
             s.space.Move(m, {3, 0, 0});
             s.Step();
         },
         "| Enter zone/mover | Stay zone/mover | Exit zone/mover |"},
        {"plain static collider inside makes no calls",
         [](TriggerScene& s) {
             // Three static colliders overlap at the origin, two of them triggers. Being a trigger
             // isn't enough: one side of a pair has to be able to move.
             s.Static("rock", ColliderShape::Box({1, 1, 1}), kInside, false);
             s.Static("marker", ColliderShape::Sphere(0.5f), kInside, true);
             s.Step(2);
         },
         "| |"},
        {"two volumes on one body never pair",
         [](TriggerScene& s) {
             // The 2 m sphere encloses the box completely, so the shared body is the one reason
             // for the silence. At x = 10 neither reaches the zone.
             BodyId b = s.Kinematic({10, 0, 0});
             s.OnBody("range", b, ColliderShape::Sphere(2), true);
             s.OnBody("body", b, ColliderShape::Box({1, 1, 1}));
             s.Step(2);
         },
         "| |"},
        {"trigger on a moving body meets a static solid",
         [](TriggerScene& s) {
             // The counterpart to the static case: the trigger is carried by a body, so a static
             // solid is enough to pair with it. The rock was made first and is named first,
             // although the range is the trigger.
             s.Static("rock", ColliderShape::Box({1, 1, 1}), {10, 0, 0}, false);
             BodyId b = s.Kinematic({10, 0, 0});
             s.OnBody("range", b, ColliderShape::Sphere(2), true);
             s.Step(2);
         },
         "Enter rock/range | Stay rock/range |"},
        {"visitor's collider disabled inside, enabled again",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic(kInside);
             ColliderId box = s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step();
             s.Note("off");
             // The body isn't moved between off and on, so the second Enter comes from the
             // collider's return alone.
             s.space.SetColliderEnabled(box, false);
             s.Step();
             s.Note("on");
             s.space.SetColliderEnabled(box, true);
             s.Step();
         },
         "Enter zone/box | (off) Exit zone/box | (on) Enter zone/box |"},
        {"the trigger disabled while occupied",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic(kInside);
             s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step(2);
             s.Note("off");
             s.space.SetColliderEnabled(s.zone, false);
             s.Step();
         },
         "Enter zone/box | Stay zone/box | (off) Exit zone/box |"},
        {"visitor's collider destroyed inside",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic(kInside);
             ColliderId box = s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step();
             s.Note("destroy");
             s.space.DestroyCollider(box);
             s.Step();
         },
         "Enter zone/box | (destroy) Exit zone/box |"},
        {"the trigger destroyed while occupied",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic(kInside);
             s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step();
             s.Note("destroy");
             s.space.DestroyCollider(s.zone);
             s.Step();
         },
         "Enter zone/box | (destroy) Exit zone/box |"},
        {"visitor's body removed: its collider stays but is static now",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic(kInside);
             s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step();
             s.Note("remove body");
             // The box keeps its place in the zone but now counts as static, and two static
             // colliders hold no pair.
             s.space.DestroyBody(b);
             s.Step();
         },
         "Enter zone/box | (remove body) Exit zone/box |"},
        {"mover removed while inside",
         [](TriggerScene& s) {
             MoverDesc d;
             d.position = {0, -1, 0};
             // The mover's collider goes away with it, and the listener still gets an Exit that
             // names it.
             MoverId m = s.space.CreateMover(d);
             s.names[s.space.MoverCollider(m)] = "mover";
             s.Step();
             s.Note("remove mover");
             s.space.DestroyMover(m);
             s.Step();
         },
         "Enter zone/mover | (remove mover) Exit zone/mover |"},
        {"layer change to a layer that does not interact, and back",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic(kInside);
             ColliderId box = s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step();
             s.Note("ghost");
             // The box still overlaps the zone; the layer rule alone ends the pair, and going back
             // to the solid layer starts it afresh with Enter.
             s.space.SetColliderLayer(box, kGhostLayer);
             s.Step();
             s.Note("solid");
             s.space.SetColliderLayer(box, kSolidLayer);
             s.Step();
         },
         "Enter zone/box | (ghost) Exit zone/box | (solid) Enter zone/box |"},
        {"the trigger turned solid while occupied",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic(kInside);
             s.OnBody("box", b, ColliderShape::Box({1, 1, 1}));
             s.Step();
             s.Note("solid");
             // A pair needs at least one trigger. With the zone solid both sides are solid, so the
             // pair ends with the overlap unchanged.
             s.space.SetColliderTrigger(s.zone, false);
             s.Step();
         },
         "Enter zone/box | (solid) Exit zone/box |"},
        {"a static solid made a trigger inside a moving volume",
         [](TriggerScene& s) {
             BodyId b = s.Kinematic({10, 0, 0});
             s.OnBody("range", b, ColliderShape::Box({1, 1, 1}));
             // Overlaps the range from the start, but both are solid, so the first step is silent.
             // Making the piece a trigger brings Enter in the next step without any movement.
             ColliderId piece = s.Static("piece", ColliderShape::Sphere(0.3f), {10, 0, 0}, false);
             s.Step();
             s.Note("trigger");
             s.space.SetColliderTrigger(piece, true);
             s.Step(2);
         },
         "| (trigger) Enter range/piece | Stay range/piece |"},
        {"dynamic body falls through",
         [](TriggerScene& s) {
             BodyDesc d;
             // The piece of meat is 0.2 m high, so its underside starts at 1.3, above the zone's
             // top at 1. It is outside at first and has to fall in.
             d.position = {0, 1.4f, 0};
             BodyId b = s.space.CreateBody(d);
             s.OnBody("meat", b, ColliderShape::Box({0.2f, 0.2f, 0.2f}));
             // 60 steps are 1.2 s. To leave, the meat must drop from 1.4 to below -1.1, which is
             // 2.5 m.
             for (int i = 0; i < 60; ++i) s.Step();
             // Collapse the log to the calls made, in order.
             std::vector<std::string> calls;
             // Bars are dropped and equal neighbours merged, because the number of Stay calls
             // depends on the fall. A second Enter after an Exit would still show.
             for (const auto& l : s.log)
                 if (l != "|" && (calls.empty() || calls.back() != l)) calls.push_back(l);
             s.log = calls;
         },
         "Enter zone/meat Stay zone/meat Exit zone/meat"},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so no pair, name or log entry carries over.
        TriggerScene s;
        c.script(s);
        EXPECT_EQ(s.Log(), c.calls) << c.name;
    }
}

// Calls come in the order the colliders were made, whatever slots they ended up in.
TEST(PhysicsTriggers, CallsFollowCreationOrder) {
    TriggerScene s;
    BodyId b = s.Kinematic(kFar);
    // Takes a slot ahead of "first" and is destroyed before the first step, so it makes no calls
    // and leaves a gap for "second".
    ColliderId doomed = s.OnBody("doomed", b, ColliderShape::Box({1, 1, 1}));
    s.OnBody("first", b, ColliderShape::Sphere(0.4f));
    s.space.DestroyCollider(doomed);
    s.OnBody("second", b, ColliderShape::Sphere(0.3f));  // reuses the freed slot
    s.Static("later", ColliderShape::Sphere(0.5f), kFar, true);
    s.Step();
    // One jump ends both pairs with "later" and starts two with the zone. The expected log has the
    // Exits ahead of the Enters, although the zone is older than all the others; within each group
    // "first" precedes "second" despite the reused slot.
    s.space.SetBodyPose(b, kInside, kNoTurn);
    s.Step();
    EXPECT_EQ(s.Log(),
              "Enter first/later Enter second/later | Exit first/later Exit second/later Enter zone/first "
              "Enter zone/second |");
}

// A handler that ends other pairs mid-step: the ended pairs get their exit at once and none of the
// calls still queued for them; pairs that had not had their Enter yet vanish without a call.
TEST(PhysicsTriggers, HandlersEndingPairsMidStep) {
    TriggerScene s;
    BodyId b = s.Kinematic(kFar);
    ColliderId a = s.OnBody("a", b, ColliderShape::Sphere(0.3f));
    ColliderId c = s.OnBody("c", b, ColliderShape::Box({0.5f, 0.5f, 0.5f}));
    bool destroyC = true, destroyZone = false;
    // Replaces the scene's own listener. It refers to this test's local variables, so the space
    // must not step or lose colliders after they are gone.
    s.space.SetTriggerListener([&](const TriggerEvent& e) {
        const char* phase = e.phase == TriggerPhase::Enter  ? "Enter"
                            : e.phase == TriggerPhase::Stay ? "Stay"
                                                            : "Exit";
        s.log.push_back(std::string(phase) + " " + s.names[e.first] + "/" + s.names[e.second]);
        if (destroyC && e.second == a && e.phase == TriggerPhase::Enter) {
            // Cleared before the call because destroying a collider can run this listener again,
            // from inside itself. The Enter of zone/c is dropped, and as c was never announced it
            // gets no Exit.
            destroyC = false;
            s.space.DestroyCollider(c);  // its Enter is queued behind this one
        }
        if (destroyZone && e.phase == TriggerPhase::Stay) {
            destroyZone = false;
            s.space.DestroyCollider(s.zone);
        }
    });
    s.space.SetBodyPose(b, kInside, kNoTurn);
    s.Step();
    EXPECT_EQ(s.Log(), "Enter zone/a |");

    // The body is inside the zone by now, so d starts there. The next step gives its Enter ahead
    // of the Stay of the older pair zone/a.
    ColliderId d = s.OnBody("d", b, ColliderShape::Box({0.5f, 0.5f, 0.5f}));
    (void)d;
    s.log.clear();
    s.Step();
    EXPECT_EQ(s.Log(), "Enter zone/d Stay zone/a |");

    // Destroys the zone during the Stay of zone/a. Both pairs have had their Enter, so both get an
    // Exit at once, while the Stay still queued for zone/d is dropped.
    destroyZone = true;
    s.log.clear();
    s.Step();
    EXPECT_EQ(s.Log(), "Stay zone/a Exit zone/a Exit zone/d |");
}

// Whatever happens, every pair's calls read Enter, Stay..., Exit, and each Enter gets its Exit.
TEST(PhysicsTriggers, RandomLifeKeepsEveryPairBalanced) {
    TriggerScene s;
    // A fixed seed lets a failing walk be repeated with the same standard library.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-2.5f, 2.5f);
    // Holds either a body or a mover. The unused id stays at its default, which tests as false, so
    // "if (v.mover)" tells the two kinds apart.
    struct Visitor {
        BodyId body;
        ColliderId collider;
        MoverId mover;
    };
    std::vector<Visitor> visitors;
    std::vector<ColliderId> zones{s.zone};
    // A new key starts at 0, meaning not entered. Keys stay after an Exit, so the map's size
    // counts the distinct pairs that had calls.
    std::map<std::pair<ColliderId, ColliderId>, int> open;  // pair -> 1 while entered
    std::vector<std::string> faults;
    s.space.SetTriggerListener([&](const TriggerEvent& e) {
        auto key = std::make_pair(e.first, e.second);
        int& state = open[key];
        // Applies to Exit as well: when a collider is being destroyed, its last call must come
        // while both ids are still alive.
        if (!s.space.IsAlive(e.first) || !s.space.IsAlive(e.second))
            faults.push_back("call for a dead collider");
        if (e.phase == TriggerPhase::Enter && state != 0) faults.push_back("second Enter");
        if (e.phase != TriggerPhase::Enter && state != 1) faults.push_back("Stay or Exit without Enter");
        // Set after the checks even when one fails, so a single wrong call doesn't report all
        // later calls of that pair.
        state = e.phase == TriggerPhase::Exit ? 0 : 1;
    });
    auto addVisitor = [&]() {
        Visitor v;
        // About one visitor in three is a mover; of the rest, one in four carries a trigger and
        // can pair with solid visitors too.
        if (rng() % 3 == 0) {
            MoverDesc d;
            d.position = {coord(rng), -1, coord(rng)};
            v.mover = s.space.CreateMover(d);
            v.collider = s.space.MoverCollider(v.mover);
        } else {
            v.body = s.Kinematic({coord(rng), 0, coord(rng)});
            v.collider = s.OnBody("v", v.body, ColliderShape::Sphere(0.3f), rng() % 4 == 0);
        }
        visitors.push_back(v);
    };
    for (int i = 0; i < 6; ++i) addVisitor();
    // With the scene's own zone this makes four. They are static, so they don't pair with each
    // other, even where they overlap.
    for (int i = 0; i < 3; ++i)
        zones.push_back(s.Static("z", ColliderShape::Sphere(1), {coord(rng), 0, coord(rng)}, true));

    for (int step = 0; step < 600; ++step) {
        Visitor& v = visitors[rng() % visitors.size()];
        switch (rng() % 9) {
            case 0:
            case 1:
            case 2:
                // Move takes an offset, here at most 0.75 m per axis, while SetBodyPose takes a
                // new position. Three of the nine choices come here, so movement is the most
                // frequent change.
                if (v.mover)
                    s.space.Move(v.mover, {coord(rng) * 0.3f, 0, coord(rng) * 0.3f});
                else if (s.space.IsAlive(v.body))
                    s.space.SetBodyPose(v.body, {coord(rng), 0, coord(rng)}, kNoTurn);
                break;
            case 3:
                s.space.SetColliderEnabled(v.collider, rng() % 2 == 0);
                break;
            case 4:
                s.space.SetColliderLayer(v.collider, rng() % 2 ? kGhostLayer : kSolidLayer);
                break;
            case 5:
                // A zone turns solid about one time in three, which ends its pairs with solid
                // visitors while they still overlap.
                s.space.SetColliderTrigger(zones[rng() % zones.size()], rng() % 3 != 0);
                break;
            case 6:
                // DestroyBody leaves the collider behind as a static one that is no longer in the
                // list, so later visitors can meet leftovers too.
                if (v.mover)
                    s.space.DestroyMover(v.mover);
                else if (rng() % 2)
                    s.space.DestroyBody(v.body);
                else
                    s.space.DestroyCollider(v.collider);
                // Overwrites the removed visitor with the last one and adds a replacement, which
                // keeps the count at six. v refers into the vector and may be the element just
                // popped, so it must not be used after this.
                v = visitors.back();
                visitors.pop_back();
                addVisitor();
                break;
            case 7:
                s.space.SetColliderEnabled(zones[rng() % zones.size()], rng() % 4 != 0);
                break;
            case 8:
                break;
        }
        s.space.Step(kStep);
    }
    // No step follows, so the Exits have to come from the destroy calls themselves. Zones and
    // leftover colliders can stay: all of them are static and hold no pairs once the visitors are
    // gone.
    for (auto& v : visitors) {
        if (v.mover)
            s.space.DestroyMover(v.mover);
        else
            s.space.DestroyCollider(v.collider);
    }
    // GoogleTest evaluates the streamed text only when the check fails, so front() isn't called on
    // an empty vector.
    EXPECT_TRUE(faults.empty()) << faults.front();
    int stillOpen = 0;
    for (auto& [key, state] : open) stillOpen += state;
    EXPECT_EQ(stillOpen, 0);
    // Compares the space's own count with the listener's view: a pair kept inside without a
    // matching call would show here.
    EXPECT_EQ(s.space.TriggerPairCount(), 0u);
    // Without this, a walk in which nothing met would pass all the checks above.
    EXPECT_GT(open.size(), 10u);  // the walk really did make pairs
}
