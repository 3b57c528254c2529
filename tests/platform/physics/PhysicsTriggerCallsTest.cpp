/*
 * Runs small scripts on a World that holds one trigger volume and checks, word for word, which
 * Enter, Stay and Exit calls reach the behaviours on both sides. Probes write their calls into the
 * shared PhysicsJournal, the frame helper adds a bar after each world step, and notes mark the
 * script's own actions, so one string shows both order and timing. The journal lives outside the
 * fixture and has to be cleared before a script starts. The table test reuses one world and puts
 * the zone back between scripts; the last test covers colliders carried by a character mover.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

using namespace ember;
using ember::test::PhysicsJournal;
using ember::test::PhysicsProbe;

namespace {

constexpr double kFrame = 0.02;  // one fixed step per frame
const Vec3 kFar{6, 0, 0};
const Vec3 kInside{0, 0, 0};

// The game's settings, and the player's range volume "Zone" (a 2 m trigger box on the Player
// layer) with two behaviours, the second disabled: disabled behaviours hear trigger calls too.
struct PhysicsTriggerCalls : ::testing::Test {
    World world;
    // Copied before SetUp replaces the active settings, so TearDown can hand the same ones back. A
    // second SetUp call inside a test leaves this copy alone.
    Settings saved = Settings::Active();
    GameObject* zone = nullptr;
    PhysicsProbe* zoneProbe = nullptr;

    // The settings must be active before the zone is made, because Layer() looks names up in them.
    // PairingTable calls this again after a script has destroyed the zone; both pointers then
    // refer to the new one.
    void SetUp() override {
        std::string error;
        auto settings = Settings::Load(DataPath("settings.json"), error);
        ASSERT_TRUE(settings) << error;
        Settings::SetActive(*settings);
        PhysicsJournal().clear();
        zone = world.CreateObject("Zone");
        zone->SetLayer(Layer("Player"));
        auto* box = zone->AddComponent<BoxCollider>();
        // Spans -1 to 1 on each axis, so kInside is its middle and kFar lies 5 m beyond its face.
        box->settings.shape.size = {2, 2, 2};
        box->settings.isTrigger = true;
        zoneProbe = Probe(zone, "zone");
        Probe(zone, "zone2")->SetEnabled(false);
    }
    void TearDown() override { Settings::SetActive(saved); }

    static int Layer(const char* name) { return Settings::Active().LayerIndex(name); }
    PhysicsProbe* Probe(GameObject* o, const std::string& label) {
        auto* p = o->AddComponent<PhysicsProbe>();
        p->label = label;
        return p;
    }
    // An animal: a kinematic body with a solid box.
    GameObject* Deer(Vec3 at) {
        GameObject* o = world.CreateObject("Deer");
        o->SetLayer(Layer("Animal"));
        o->transform().SetPosition(at);
        // The body is what lets the deer set off the zone: the same box without one counts as
        // static, as Rock shows.
        o->AddComponent<Rigidbody>()->settings.isKinematic = true;
        o->AddComponent<BoxCollider>();
        Probe(o, "deer");
        return o;
    }
    CharacterController* Hunter(Vec3 feet) {
        GameObject* o = world.CreateObject("Hunter");
        o->SetLayer(Layer("Player"));
        o->transform().SetPosition(feet);
        auto* cc = o->AddComponent<CharacterController>();
        // Puts the capsule's centre 1 m above the feet, so a hunter standing at y = -1 is level
        // with the zone's middle.
        cc->mover.center = {0, 1, 0};
        Probe(o, "hunter");
        return cc;
    }
    GameObject* Rock(Vec3 at) {
        GameObject* o = world.CreateObject("Rock");
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>();
        Probe(o, "rock");
        return o;
    }
    // A call written before a bar came no later than that frame's step, and two bars in a row mean
    // a silent frame.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
            PhysicsJournal().push_back("|");
        }
    }
    void Note(const std::string& what) { PhysicsJournal().push_back("(" + what + ")"); }
    static std::string Journal() {
        std::string s;
        for (const auto& l : PhysicsJournal()) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

// The calls on both sides for the zone and the deer.
const std::string kEnter = "zone.Enter(Deer) zone2.Enter(Deer) deer.Enter(Zone)";
// The zone was made first, so its behaviours are called before the deer's, in the order they were
// added.
const std::string kStay = "zone.Stay(Deer) zone2.Stay(Deer) deer.Stay(Zone)";
const std::string kExit = "zone.Exit(Deer) zone2.Exit(Deer) deer.Exit(Zone)";

}  // namespace

TEST_F(PhysicsTriggerCalls, PairingTable) {
    using Script = std::function<void(PhysicsTriggerCalls&)>;
    struct Case {
        const char* name;
        Script script;
        std::string calls;
    };
    const Case cases[] = {
        {"a kinematic body walks in and out",
         [](PhysicsTriggerCalls& t) {
             // The first frame shows that distance gives silence. Of the two frames after the jump
             // one brings Enter and the next Stay; after the way out the second is silent, so Exit
             // comes once.
             GameObject* deer = t.Deer(kFar);
             t.Frame();
             deer->transform().SetPosition(kInside);
             t.Note("in");
             t.Frame(2);
             deer->transform().SetPosition(kFar);
             t.Note("out");
             t.Frame(2);
         },
         "| (in) " + kEnter + " | " + kStay + " | (out) " + kExit + " | |"},
        {"a character mover walks in and out",
         [](PhysicsTriggerCalls& t) {
             // The capsule's x goes -3, 0, 3 while the zone ends at 1, so each Move crosses the
             // border completely.
             CharacterController* hunter = t.Hunter({-3, -1, 0});
             t.Frame();
             hunter->Move({3, 0, 0});
             t.Frame(2);
             hunter->Move({3, 0, 0});
             t.Frame();
         },
         "| zone.Enter(Hunter) zone2.Enter(Hunter) hunter.Enter(Zone) | zone.Stay(Hunter) zone2.Stay(Hunter) "
         "hunter.Stay(Zone) | zone.Exit(Hunter) zone2.Exit(Hunter) hunter.Exit(Zone) |"},
        {"a plain static collider inside makes no calls",
         [](PhysicsTriggerCalls& t) {
             t.Rock(kInside);
             t.Frame(2);
         },
         "| |"},
        {"the deer's collider disabled inside, then enabled",
         [](PhysicsTriggerCalls& t) {
             GameObject* deer = t.Deer(kInside);
             t.Frame();
             t.Note("off");
             // Object, body and probe stay active, so the deer hears its own Exit. Switching the
             // collider on at the same spot starts a new pair with Enter and doesn't resume with
             // Stay.
             deer->GetComponent<BoxCollider>()->SetEnabled(false);
             t.Frame();
             t.Note("on");
             deer->GetComponent<BoxCollider>()->SetEnabled(true);
             t.Frame();
         },
         kEnter + " | (off) " + kExit + " | (on) " + kEnter + " |"},
        {"the deer deactivated inside",
         [](PhysicsTriggerCalls& t) {
             GameObject* deer = t.Deer(kInside);
             t.Frame();
             t.Note("off");
             deer->SetActive(false);
             t.Frame();
         },
         kEnter + " | (off) " + kExit + " |"},
        {"the zone deactivated while occupied",
         [](PhysicsTriggerCalls& t) {
             t.Deer(kInside);
             t.Frame();
             t.Note("off");
             t.zone->SetActive(false);
             t.Frame();
         },
         kEnter + " | (off) " + kExit + " |"},
        {"the deer destroyed inside",
         [](PhysicsTriggerCalls& t) {
             GameObject* deer = t.Deer(kInside);
             t.Frame(2);
             t.Note("destroy");
             // The expected text includes deer.Exit(Zone): a destroyed object still hears the end
             // of its pair, and its name is still readable for the zone's calls.
             t.world.Destroy(deer);
             t.Frame();
         },
         kEnter + " | " + kStay + " | (destroy) " + kExit + " |"},
        {"the zone destroyed while occupied",
         [](PhysicsTriggerCalls& t) {
             t.Deer(kInside);
             t.Frame();
             t.Note("destroy");
             t.world.Destroy(t.zone);
             t.Frame();
         },
         kEnter + " | (destroy) " + kExit + " |"},
        {"the dead deer moves to a layer that does not meet the range",
         [](PhysicsTriggerCalls& t) {
             GameObject* deer = t.Deer(kInside);
             t.Frame();
             t.Note("dead");
             deer->SetLayer(Layer("DeadAnimal"));
             t.Frame(2);
         },
         kEnter + " | (dead) " + kExit + " | |"},
        {"the deer's rigid body removed: a static collider meets nothing",
         [](PhysicsTriggerCalls& t) {
             GameObject* deer = t.Deer(kInside);
             t.Frame();
             t.Note("remove body");
             // Destroys the component alone. The box stays inside the zone, yet the pair ends
             // because both sides are static now.
             t.world.Destroy(deer->GetComponent<Rigidbody>());
             t.Frame();
         },
         kEnter + " | (remove body) " + kExit + " |"},
        {"the zone's handler destroys the deer in its Enter: the deer hears nothing",
         [](PhysicsTriggerCalls& t) {
             GameObject* deer = t.Deer(kFar);
             // The destroy happens inside the very first call. zone2 still gets its Enter, then
             // both zone behaviours get Exit in the same step, so their calls stay balanced; the
             // deer, not yet told of the Enter, gets neither.
             t.zoneProbe->onCall = [&t, deer](const char* phase, Collider&) {
                 if (std::string(phase) == "Enter") t.world.Destroy(deer);
             };
             t.Frame();
             deer->transform().SetPosition(kInside);
             t.Frame(2);
         },
         "| zone.Enter(Deer) zone2.Enter(Deer) zone.Exit(Deer) zone2.Exit(Deer) | |"},
        {"the deer's handler disables the zone in its Stay",
         [](PhysicsTriggerCalls& t) {
             GameObject* deer = t.Deer(kInside);
             // Here other is the zone's collider. The deer's call is the last of the Stay round,
             // so the full Exit round follows within the same step and the third frame is silent.
             deer->GetComponent<PhysicsProbe>()->onCall = [&t](const char* phase, Collider& other) {
                 if (std::string(phase) == "Stay") other.SetEnabled(false);
             };
             t.Frame(3);
         },
         kEnter + " | " + kStay + " " + kExit + " | |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene each time: everything but the zone goes.
        PhysicsJournal().clear();
        // Turns false when the script destroys the zone, which the raw pointer can't tell.
        Ref<GameObject> zoneLives(zone);
        c.script(*this);
        EXPECT_EQ(Journal(), c.calls);
        // Walks a copy of the root list, since destroying a root may change the list during the
        // loop.
        for (GameObject* root : std::vector<GameObject*>(world.Roots()))
            if (root->name != "Zone") world.Destroy(root);
        if (!zoneLives) {
            SetUp();
        } else {
            // Undoes what a script may have left on a surviving zone. A handler kept here would
            // run in the next script with a pointer to a deer that is gone.
            zone->SetActive(true);
            zone->GetComponent<BoxCollider>()->SetEnabled(true);
            zoneProbe->onCall = nullptr;
        }
        // Lets the cleanup settle before the next script. Calls it causes land in the journal,
        // which the next pass clears first.
        world.Step(kFrame);
    }
}

// Colliders carried by the hunter (its range, a child trigger) count as moving with it: a plain
// static trigger reacts to them; two volumes on the hunter never pair with each other.
TEST_F(PhysicsTriggerCalls, CollidersBelowAMoverMoveWithIt) {
    // At y = 5 the pad, the hunter and its range are clear of the fixture's zone, which ends at y
    // = 1.
    GameObject* pad = world.CreateObject("Pad");
    pad->transform().SetPosition({10, 5, 0});
    auto* padBox = pad->AddComponent<BoxCollider>();
    padBox->settings.isTrigger = true;
    Probe(pad, "pad");

    CharacterController* hunter = Hunter({0, 5, 0});
    GameObject* range = world.CreateObject("Range", &hunter->transform());
    range->transform().localPosition = {0, 0, 0};
    auto* sphere = range->AddComponent<SphereCollider>();
    sphere->settings.shape.radius = 1.5f;
    sphere->settings.isTrigger = true;
    Probe(range, "range");
    Frame();
    // The range sphere and the hunter's capsule overlap from the start, so a lone bar proves that
    // they don't pair.
    EXPECT_EQ(Journal(), "|");

    PhysicsJournal().clear();
    // The child follows its parent: 8.8 + 1.5 puts the sphere's edge at x = 10.3, past the pad's
    // centre at 10. The pad was made first and so is called first.
    hunter->transform().SetPosition({8.8f, 5, 0});  // the range reaches the pad, the capsule does not
    Frame();
    EXPECT_EQ(Journal(), "pad.Enter(Range) range.Enter(Pad) |");
}
