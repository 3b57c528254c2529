#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/nav/NavColliderReader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"

using namespace ember;
using ember::test::PhysicsJournal;
using ember::test::PhysicsProbe;

namespace {

constexpr double kFrame = 0.02;

// Lets `world` rest for ten frames with something solid at `rests`, makes `change`, and after one
// more frame expects something solid at `solid` and nothing at `empty`.
void ExpectFollowsChange(World& world, Vec3 rests, const std::function<void()>& change, Vec3 solid,
                         Vec3 empty) {
    const PhysicsSpace& space = world.System<PhysicsWorld>().space();
    auto solidAt = [&space](Vec3 at) { return space.CheckSphere(at, 0.01f, Physics::AllLayers); };
    world.RunFrames(10, kFrame);
    ASSERT_TRUE(solidAt(rests));
    change();
    world.RunFrames(1, kFrame);
    EXPECT_TRUE(solidAt(solid));
    EXPECT_FALSE(solidAt(empty));
}

struct PhysicsSync : ::testing::Test {
    World world;
    void SetUp() override { PhysicsJournal().clear(); }

    GameObject* Object(const std::string& name, Vec3 at, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(at);
        return o;
    }
    void Frame(int n = 1) { world.RunFrames(n, kFrame); }
    static bool Solid(Vec3 at) { return Physics::CheckSphere(at, 0.01f); }
};

}  // namespace

// Static and kinematic colliders follow their objects at the next fixed step, also when only a
// parent moved or scaled.
TEST_F(PhysicsSync, CollidersFollowTheirObjectsParentsAndScale) {
    GameObject* cart = Object("Cart", {0, 0, 0});
    GameObject* crate = Object("Crate", {0, 0, 0}, &cart->transform());
    crate->AddComponent<Rigidbody>()->settings.isKinematic = true;
    crate->AddComponent<BoxCollider>();  // unit box
    GameObject* post = Object("Post", {3, 0, 0}, &cart->transform());
    post->AddComponent<BoxCollider>();
    Frame();
    EXPECT_TRUE(Solid({0.45f, 0, 0}));

    cart->transform().localPosition = {10, 0, 0};
    cart->transform().localScale = {2, 2, 2};
    EXPECT_TRUE(Solid({0.45f, 0, 0}));  // queries see the last step until the next one
    Frame();
    EXPECT_FALSE(Solid({0.45f, 0, 0}));
    EXPECT_TRUE(Solid({10.95f, 0, 0}));  // the crate, now 2 m wide
    EXPECT_TRUE(Solid({16.95f, 0, 0}));  // the post: offset and size both doubled
    EXPECT_FALSE(Solid({18.05f, 0, 0}));
}

// A collider that has stood still for many steps (the step then passes it over) still follows
// every later change to its object or its settings.
TEST(PhysicsSyncCases, RestingStaticCollidersStillFollowChanges) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, BoxCollider&, GameObject& shelf)> change;
        Vec3 solid, empty;
    };
    const Case cases[] = {
        {"moved",
         [](GameObject& o, BoxCollider&, GameObject&) {
             o.transform().localPosition = {5, 0, 0};
         },
         {5, 0, 0},
         {0, 0, 0}},
        {"scaled",
         [](GameObject& o, BoxCollider&, GameObject&) {
             o.transform().localScale = {4, 1, 1};
         },
         {1.9f, 0, 0},
         {2.1f, 0, 0}},
        {"resized",
         [](GameObject&, BoxCollider& box, GameObject&) {
             box.settings.shape.size = {1, 1, 6};
         },
         {0, 0, 2.9f},
         {0, 0, 3.1f}},
        {"re-parented",
         [](GameObject& o, BoxCollider&, GameObject& shelf) {
             o.transform().SetParent(&shelf.transform(), false);
         },
         {0, 7, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        GameObject* shelf = fresh.CreateObject("Shelf");
        shelf->transform().SetPosition({0, 7, 0});
        GameObject* block = fresh.CreateObject("Block");
        auto* box = block->AddComponent<BoxCollider>();  // unit box at the origin
        ExpectFollowsChange(
            fresh, {0.45f, 0, 0}, [&] { c.change(*block, *box, *shelf); }, c.solid, c.empty);
    }
}

// Standing colliders side by side on one shelf, passed over by the step while nothing changes,
// still follow every later change to any of their ancestors, and each to its own object.
TEST(PhysicsSyncCases, RestingCollidersUnderParentsStillFollowChanges) {
    struct Case {
        const char* name;
        std::function<void(GameObject& base, GameObject& stand, GameObject& block, GameObject& shelf)> change;
        Vec3 solid, empty;
    };
    const Case cases[] = {
        {"grandparent moved",
         [](GameObject& base, GameObject&, GameObject&, GameObject&) {
             base.transform().localPosition = {0, 0, 5};
         },
         {2, 0, 5},
         {2, 0, 0}},
        {"parent turned",
         [](GameObject&, GameObject& stand, GameObject&, GameObject&) {
             stand.transform().SetLocalEulerAngles({0, 90, 0});  // the block at +x goes to -z
         },
         {0, 0, -2},
         {2, 0, 0}},
        {"parent scaled",
         [](GameObject&, GameObject& stand, GameObject&, GameObject&) {
             stand.transform().localScale = {2, 1, 1};
         },
         {4, 0, 0},
         {2, 0, 0}},
        {"one of the items moved",
         [](GameObject&, GameObject&, GameObject& block, GameObject&) {
             block.transform().localPosition = {2, 3, 0};
         },
         {2, 3, 0},
         {2, 0, 0}},
        {"parent moved onto another shelf",
         [](GameObject&, GameObject& stand, GameObject&, GameObject& shelf) {
             stand.transform().SetParent(&shelf.transform(), false);
         },
         {2, 7, 0},
         {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        GameObject* shelf = fresh.CreateObject("Shelf");
        shelf->transform().SetPosition({0, 7, 0});
        GameObject* base = fresh.CreateObject("Base");
        GameObject* stand = fresh.CreateObject("Stand", &base->transform());
        GameObject* block = nullptr;
        for (int i = 0; i < 5; ++i) {  // the others stand in a row further out
            GameObject* item = fresh.CreateObject("Item", &stand->transform());
            item->transform().localPosition = {2.0f + 10.0f * float(i), 0, 0};
            item->AddComponent<BoxCollider>();
            if (i == 0) block = item;
        }
        ExpectFollowsChange(
            fresh, {2, 0, 0}, [&] { c.change(*base, *stand, *block, *shelf); }, c.solid, c.empty);
    }
}

// A collider riding its own object's kinematic body, still for many steps, follows every later
// change: the step passes such a collider over while its scale and parents stay as they were.
TEST(PhysicsSyncCases, CollidersRestingOnTheirOwnBodyStillFollowChanges) {
    struct Case {
        const char* name;
        std::function<void(GameObject& block, BoxCollider&, GameObject& stand, GameObject& shelf)> change;
        Vec3 solid, empty;
    };
    const Case cases[] = {
        {"moved",
         [](GameObject& o, BoxCollider&, GameObject&, GameObject&) {
             o.transform().localPosition = {5, 0, 0};
         },
         {5, 0, 0},
         {0, 0, 0}},
        {"scaled",
         [](GameObject& o, BoxCollider&, GameObject&, GameObject&) {
             o.transform().localScale = {4, 1, 1};
         },
         {1.9f, 0, 0},
         {2.1f, 0, 0}},
        {"parent scaled",
         [](GameObject&, BoxCollider&, GameObject& stand, GameObject&) {
             stand.transform().localScale = {1, 1, 4};
         },
         {0, 0, 1.9f},
         {0, 0, 2.1f}},
        {"parent moved",
         [](GameObject&, BoxCollider&, GameObject& stand, GameObject&) {
             stand.transform().localPosition = {0, 0, -3};
         },
         {0, 0, -3},
         {0, 0, 0}},
        {"resized",
         [](GameObject&, BoxCollider& box, GameObject&, GameObject&) {
             box.settings.shape.size = {1, 1, 6};
         },
         {0, 0, 2.9f},
         {0, 0, 3.1f}},
        {"re-parented",
         [](GameObject& o, BoxCollider&, GameObject&, GameObject& shelf) {
             o.transform().SetParent(&shelf.transform(), false);
         },
         {0, 7, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        GameObject* shelf = fresh.CreateObject("Shelf");
        shelf->transform().SetPosition({0, 7, 0});
        GameObject* stand = fresh.CreateObject("Stand");
        GameObject* block = fresh.CreateObject("Block", &stand->transform());
        auto* box = block->AddComponent<BoxCollider>();  // unit box at the origin
        block->AddComponent<Rigidbody>()->settings.isKinematic = true;
        ExpectFollowsChange(
            fresh, {0.45f, 0, 0}, [&] { c.change(*block, *box, *stand, *shelf); }, c.solid, c.empty);
    }
}

// A body added above colliders that have rested for many steps carries them from then on, and
// they stay where they are once it is gone.
TEST_F(PhysicsSync, BodiesAddedAboveRestingCollidersCarryThem) {
    GameObject* cart = Object("Cart", {0, 0, 0});
    GameObject* crate = Object("Crate", {0, 0, 0}, &cart->transform());
    crate->AddComponent<BoxCollider>();
    GameObject* bystander = Object("Bystander", {0, 0, 4});
    bystander->AddComponent<BoxCollider>();
    Frame(10);
    auto* body = cart->AddComponent<Rigidbody>();
    body->settings.isKinematic = true;
    Frame();
    cart->transform().localPosition = {6, 0, 0};
    Frame();
    EXPECT_TRUE(Solid({6, 0, 0}));
    EXPECT_FALSE(Solid({0, 0, 0}));
    EXPECT_TRUE(Solid({0, 0, 4}));  // the one not under the cart stays
    world.Destroy(body);
    Frame();
    cart->transform().localPosition = {0, 0, 0};
    Frame();
    EXPECT_TRUE(Solid({0, 0, 0}));  // static again: it follows its object as scenery does
}

// Re-parenting under a body makes a collider ride with it; taken out again it stays put.
TEST_F(PhysicsSync, ReparentedCollidersJoinAndLeaveBodies) {
    GameObject* floor = Object("Floor", {0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->settings.shape.size = {40, 1, 40};
    GameObject* sled = Object("Sled", {0, 0.25f, 0});
    sled->AddComponent<BoxCollider>()->settings.shape.size = {1, 0.5f, 1};
    auto* body = sled->AddComponent<Rigidbody>();
    GameObject* flag = Object("Flag", {5, 2, 0});
    flag->AddComponent<SphereCollider>()->settings.shape.radius = 0.2f;
    Frame(10);

    flag->transform().SetParent(&sled->transform());
    flag->transform().localPosition = {0, 0.5f, 0};
    Frame();
    body->SetVelocity({4, 0, 0});
    Frame(10);
    Vec3 sledAt = sled->transform().position();
    EXPECT_GT(sledAt.x, 0.5f);
    EXPECT_TRUE(Solid(flag->transform().position()));
    EXPECT_NEAR(flag->transform().position().x, sledAt.x, 1e-3f);

    flag->transform().SetParent(nullptr);
    Vec3 left = flag->transform().position();
    Frame(20);
    EXPECT_TRUE(Solid(left));
    EXPECT_GT(sled->transform().position().x, left.x + 0.2f);
}

// A dynamic body writes its pose back; moving its object from game code puts it there.
TEST_F(PhysicsSync, DynamicBodiesWriteBackAndGameCodeCanPutThemElsewhere) {
    GameObject* stone = Object("Stone", {0, 10, 0});
    stone->AddComponent<SphereCollider>();
    auto* body = stone->AddComponent<Rigidbody>();
    Frame(25);  // half a second of free fall
    EXPECT_NEAR(stone->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
    stone->transform().SetPosition({3, 20, 0});
    Frame();
    EXPECT_NEAR(stone->transform().position().x, 3, 1e-4);
    EXPECT_GT(stone->transform().position().y, 19.8f);
    EXPECT_LT(body->velocity().y, -4.0f);  // it keeps its speed
}

// Two runs from the same start end in the same state, bit for bit.
TEST(PhysicsDeterminism, RunsRepeat) {
    auto run = []() {
        World w;
        GameObject* floor = w.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->settings.shape.size = {40, 1, 40};
        for (int i = 0; i < 8; ++i) {
            GameObject* o = w.CreateObject("Meat");
            o->transform().SetPosition({0.05f * i, 0.5f + 0.35f * i, 0});
            o->AddComponent<BoxCollider>()->settings.shape.size = {0.3f, 0.3f, 0.3f};
            o->AddComponent<Rigidbody>()->AddForce({0.5f, 0, 0.2f}, ForceMode::Impulse);
        }
        w.RunFrames(200, kFrame);
        return w.StateHash();
    };
    EXPECT_EQ(run(), run());
}

// Scene data names the physics components and their fields; the navigation mesh reads box
// colliders through the same field names.
TEST_F(PhysicsSync, SceneDataBuildsColliders) {
    RegisterPhysicsTypes();
    PhysicsProbe::StaticType();
    const char* scene = R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Pad", "position": [3, 0.5, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0]},
                        {"type": "PhysicsProbe", "label": "pad"}]},
        {"name": "Hunter", "position": [0, 0, 0],
         "components": [{"type": "CharacterController", "center": [0, 1, 0], "radius": 0.4, "height": 1.8,
                         "stepOffset": 0.25},
                        {"type": "Rigidbody", "enabled": false}]}
    ]})";
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneText(world, scene, "test scene", error)) << error;
    Frame();
    EXPECT_TRUE(Solid({4.9f, -0.5f, 0}));
    EXPECT_FALSE(Physics::CheckSphere({3, 1, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({3, 1, 0}, 0.1f, Physics::AllLayers, QueryTriggers::Collide));

    auto* cc = world.Find("Hunter")->GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->mover.radius, 0.4f);
    cc->Move({2.5f, 0, 0});
    Frame();
    EXPECT_EQ(PhysicsJournal(), (std::vector<std::string>{"pad.Enter(Hunter)"}));

    const Component& ground = *world.Find("Ground")->GetComponent<BoxCollider>();
    ASSERT_TRUE(NavColliderReader::IsBox(ground));
    EXPECT_TRUE(NavColliderReader::Read(ground, 1).has_value());
    EXPECT_FALSE(NavColliderReader::Read(*world.Find("Pad")->GetComponent<BoxCollider>(), 2).has_value());

    EXPECT_FALSE(world.System<PhysicsWorld>().DebugLines().empty());
}

// Each component keeps its settings in one record; the scene names its fields flat, as always,
// and a clone takes the whole record along.
TEST_F(PhysicsSync, SceneFieldsFillEachComponentsSettingsAndClonesCopyThem) {
    RegisterPhysicsTypes();
    const char* scene = R"({"objects": [
        {"name": "Crate", "components": [
            {"type": "BoxCollider", "center": [1, 2, 3], "size": [4, 5, 6], "isTrigger": true},
            {"type": "Rigidbody", "mass": 7, "drag": 0.5, "angularDrag": 0.25, "useGravity": false,
             "isKinematic": true}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "center": [0, 1, 0], "radius": 1.5}]},
        {"name": "Post", "components": [
            {"type": "CapsuleCollider", "center": [0, 0, 1], "radius": 0.2, "height": 3, "direction": 2}]},
        {"name": "Hunter", "components": [
            {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8,
             "stepOffset": 0.2, "slopeLimit": 30, "skinWidth": 0.02}]}
    ]})";
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneText(world, scene, "test scene", error)) << error;

    const auto* box = world.Find("Crate")->GetComponent<BoxCollider>();
    EXPECT_EQ(box->LocalShape(), ColliderShape::Box({4, 5, 6}, {1, 2, 3}));
    EXPECT_TRUE(box->settings.isTrigger);
    EXPECT_EQ(world.Find("Ball")->GetComponent<SphereCollider>()->LocalShape(),
              ColliderShape::Sphere(1.5f, {0, 1, 0}));
    EXPECT_EQ(world.Find("Post")->GetComponent<CapsuleCollider>()->LocalShape(),
              ColliderShape::Capsule(0.2f, 3, 2, {0, 0, 1}));
    const RigidbodySettings body{7, 0.5f, 0.25f, false, true};
    EXPECT_EQ(world.Find("Crate")->GetComponent<Rigidbody>()->settings, body);
    MoverDesc mover;
    mover.center = {0, 0.9f, 0};
    mover.radius = 0.35f;
    mover.height = 1.8f;
    mover.stepOffset = 0.2f;
    mover.slopeLimit = 30;
    mover.skinWidth = 0.02f;
    const auto* cc = world.Find("Hunter")->GetComponent<CharacterController>();
    EXPECT_EQ(cc->mover, mover);
    EXPECT_EQ(cc->LocalShape(), ColliderShape::Capsule(0.35f, 1.8f, 1, {0, 0.9f, 0}));

    for (const char* name : {"Crate", "Ball", "Post", "Hunter"}) {
        SCOPED_TRACE(name);
        const GameObject& original = *world.Find(name);
        const GameObject& copy = *world.Instantiate(original);
        EXPECT_EQ(copy.GetComponent<Collider>()->settings, original.GetComponent<Collider>()->settings);
        EXPECT_EQ(copy.GetComponent<Collider>()->LocalShape(),
                  original.GetComponent<Collider>()->LocalShape());
    }
    EXPECT_EQ(world.Instantiate(*world.Find("Crate"))->GetComponent<Rigidbody>()->settings, body);
    EXPECT_EQ(world.Instantiate(*world.Find("Hunter"))->GetComponent<CharacterController>()->mover, mover);
}
