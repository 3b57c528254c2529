/*
 * Tests rigid bodies as components on scene objects, following a setting or push from the
 * component through world frames and back to the object's transform. A shared fixture loads the
 * settings that give layer names, lays a floor and puts the former settings back afterwards. Each
 * test builds objects, lets them settle, acts on them, then reads positions and velocities;
 * trigger calls are read from a journal that outlives a single test. Velocities are checked
 * straight after a push, positions only once frames have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

constexpr double kFrame = 1.0 / 60.0;

struct RigidbodyComponents : ::testing::Test {
    World world;
    // Copied while the fixture is constructed, before SetUp replaces the active settings, so
    // TearDown can restore them for later tests.
    Settings saved = Settings::Active();

    void SetUp() override {
        std::string error;
        auto settings = Settings::Load(DataPath("settings.json"), error);
        // A failed load ends SetUp here, before the empty result is dereferenced, and the test
        // body is skipped.
        ASSERT_TRUE(settings) << error;
        Settings::SetActive(*settings);
        // Entries left by an earlier test would end the hunter's walk before its first step and
        // spoil the comparison after it.
        PhysicsJournal().clear();
        GameObject* floor = world.CreateObject("Floor");
        floor->SetLayer(Layer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->settings.shape.size = {40, 1, 40};  // top at y = 0
    }
    void TearDown() override { Settings::SetActive(saved); }

    static int Layer(const char* name) { return Settings::Active().LayerIndex(name); }
    // Rounds to the nearest whole frame, so 0.2 s gives 12 frames even if the division lands just
    // below 12.
    void Run(double seconds) { world.RunFrames(int(seconds / kFrame + 0.5), kFrame); }

    // A meat piece as the drop makes it: cloned with its pick-up sphere (off for now) and a child
    // for the visible piece; then a rigid body with a push for one step, and a box on the child.
    GameObject* DropMeat(Vec3 at) {
        GameObject* meat = world.CreateObject("Meat");
        meat->SetTag("Resource");
        meat->SetLayer(Layer("Resource"));
        meat->transform().SetPosition(at);
        auto* pickUp = meat->AddComponent<SphereCollider>();
        pickUp->settings.shape.radius = 0.4f;
        // A solid sphere of radius 0.4 would hold the piece 0.4 above the floor instead of the
        // 0.15 its box allows.
        pickUp->SetEnabled(false);
        GameObject* piece = world.CreateObject("Piece", &meat->transform());
        piece->SetLayer(Layer("Resource"));
        piece->transform().localPosition = {0, 0, 0};
        meat->AddComponent<Rigidbody>()->AddForce({0, 0.1f, 1}, ForceMode::Force);
        // The box sits on the child but belongs to the parent's body, so the whole meat object
        // moves and the child follows.
        piece->AddComponent<BoxCollider>()->settings.shape.size = {0.3f, 0.3f, 0.3f};
        return meat;
    }
};

}  // namespace

TEST_F(RigidbodyComponents, AnImpulseSendsABodyAlongUntilItRestsOnTheFloor) {
    GameObject* box = world.CreateObject("Crate");
    box->transform().SetPosition({0, 0.15f, 0});
    box->AddComponent<BoxCollider>()->settings.shape.size = {0.3f, 0.3f, 0.3f};
    auto* body = box->AddComponent<Rigidbody>();
    Run(0.5);
    body->AddForce({3, 0, 0}, ForceMode::Impulse);
    // Read before any frame runs: the impulse counts at once, and 3 gives a speed of 3 because the
    // default mass is 1.
    EXPECT_NEAR(body->velocity().x, 3, 1e-4);
    Run(0.2);
    EXPECT_GT(box->transform().position().x, 0.3f);  // written back to the object every step
    Run(6);
    Vec3 p = box->transform().position();
    EXPECT_GT(p.x, 0.5f);
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_NEAR(p.y, 0.15f, 0.02f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(RigidbodyComponents, TenMeatPiecesDroppedOnOneSpotRestOnEachOther) {
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 10; ++i) {
        pieces.push_back(DropMeat({0, 1.0f, 0}));
        // At 9.8 m/s² a piece falls only about 0.2 m in this time, less than its 0.3 m height, so
        // the next one can start partly inside it and has to be pushed clear.
        Run(0.2);
    }
    Run(12);
    float top = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Vec3 p = pieces[i]->transform().GetChild(0)->position();
        EXPECT_GE(p.y, 0.15f - 0.02f) << "piece " << i << " sank into the floor";
        EXPECT_LT(glm::length(pieces[i]->GetComponent<Rigidbody>()->velocity()), 0.05f) << i;
        top = std::max(top, p.y);
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::length(p - pieces[j]->transform().GetChild(0)->position()), 0.3f * 0.9f)
                << "pieces " << j << " and " << i << " sank into each other";
    }
    // Lying flat, a piece has its centre at 0.15 on the floor and 0.45 on a second layer, so this
    // needs one higher still.
    EXPECT_GT(top, 0.5f);
}

// The road of a piece of meat: dropped, collectable once its sphere is a trigger, touched by
// the hunter, and picked up by removing its rigid body and sphere. The hunter's calls pair up.
TEST_F(RigidbodyComponents, MeatIsDroppedTouchedAndPickedUp) {
    GameObject* meat = DropMeat({0, 1, 0});
    Run(2);
    GameObject* piece = &meat->transform().GetChild(0)->gameObject();
    EXPECT_NEAR(piece->transform().position().y, 0.15f, 0.02f);
    EXPECT_GT(piece->transform().position().z, 0.0f);  // the one-step push went forward
    auto* pickUp = meat->GetComponent<SphereCollider>();
    pickUp->SetEnabled(true);
    pickUp->settings.isTrigger = true;

    GameObject* hunter = world.CreateObject("Hunter");
    hunter->SetLayer(Layer("Player"));
    hunter->transform().SetPosition({-3, 0.01f, 0});
    auto* cc = hunter->AddComponent<CharacterController>();
    cc->mover.center = {0, 1, 0};
    auto* probe = hunter->AddComponent<PhysicsProbe>();
    probe->label = "hunter";
    // Only the meat's Enter acts. Both components are destroyed from within the trigger call, and
    // the Exit must still arrive.
    probe->onCall = [this, meat](const char* phase, Collider& other) {
        if (std::string(phase) != "Enter" || other.gameObject().tag() != "Resource") return;
        world.Destroy(meat->GetComponent<Rigidbody>());
        world.Destroy(meat->GetComponent<SphereCollider>());
    };
    Vec3 meatAt = piece->transform().position();
    // Sixty equal moves would cover the whole way to the meat. The loop ends after the first frame
    // that leaves an entry, so Enter and Exit must both come within that frame.
    for (int i = 0; i < 60 && PhysicsJournal().empty(); ++i) {
        cc->Move(Vec3(meatAt.x + 3, 0, meatAt.z) / 60.0f);
        world.Step(kFrame);
    }
    EXPECT_EQ(PhysicsJournal(), (std::vector<std::string>{"hunter.Enter(Meat)", "hunter.Exit(Meat)"}));
    EXPECT_FALSE(meat->GetComponent<Rigidbody>());
    Vec3 rest = piece->transform().position();
    Run(1);
    // Exact equality: without a body, not even a tiny settling movement may be written to the
    // transform.
    EXPECT_EQ(piece->transform().position(), rest);  // no longer moved by physics
}

// The death of an animal: its kinematic body made dynamic and pushed in the same breath.
TEST_F(RigidbodyComponents, AKinematicBodyMadeDynamicTakesAnImpulseAtOnce) {
    GameObject* deer = world.CreateObject("Deer");
    deer->SetLayer(Layer("Animal"));
    deer->transform().SetPosition({0, 0.5f, 0});
    deer->AddComponent<BoxCollider>();
    auto* body = deer->AddComponent<Rigidbody>();
    body->settings.isKinematic = true;
    Run(0.5);
    body->AddForce({0, 0, 5}, ForceMode::Impulse);  // ignored while kinematic
    EXPECT_EQ(body->velocity(), Vec3(0));
    body->settings.isKinematic = false;
    // No frame runs after the switch, so this call must already see the body as dynamic.
    body->AddForce({0, 2, 4}, ForceMode::Impulse);
    // Had the ignored push of 5 been stored, the speed would be 9.
    EXPECT_NEAR(body->velocity().z, 4, 1e-4);
    Run(3);
    EXPECT_GT(deer->transform().position().z, 1.0f);
    EXPECT_NEAR(deer->transform().position().y, 0.5f, 0.05f);
}
