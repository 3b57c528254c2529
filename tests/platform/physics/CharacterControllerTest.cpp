#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

namespace ember::test {

// The hunter's walk, done the way the game's movement does it each frame: walk only while the
// box ahead finds ground, turn toward the walk, then the simple gravity (a sphere test at the
// feet, the fall speed snapped to -1 on landing, gravity added, moved by the fall).
class TestHunterWalk : public Behaviour {
    EMBER_COMPONENT(TestHunterWalk)
  public:
    Vec3 walk{0};  // metres per second, world space
    std::uint32_t groundLayer = 0;
    Ref<GameObject> forwardChecker;
    Ref<GameObject> groundCheck;
    float groundDistance = 0.4f;
    float gravity = -9.81f;
    float velocityY = 0;
    bool grounded = false;
    bool moving = false;

    void Update() override {
        auto* cc = gameObject().GetComponent<CharacterController>();
        if (!cc->enabled()) return;
        const float dt = Time::deltaTime();
        moving = glm::length(walk) > 0;
        if (CanMoveForward())
            cc->Move(walk * dt);
        else
            moving = false;
        if (glm::length(walk) > 0) transform().SetRotation(math::LookRotation(walk));
        grounded = Physics::CheckSphere(groundCheck->transform().position(), groundDistance, groundLayer);
        if (grounded && velocityY < 0) velocityY = -1;
        velocityY += gravity * dt;
        cc->Move({0, velocityY * dt, 0});
    }
    bool CanMoveForward() const {
        const Transform& box = forwardChecker->transform();
        return Physics::CheckBox(box.position(), box.localScale, Quat(1, 0, 0, 0), groundLayer);
    }
};

EMBER_DEFINE_TYPE(TestHunterWalk)
void TestHunterWalk::Reflect(Reflector<TestHunterWalk>&) {}

}  // namespace ember::test

using ember::test::TestHunterWalk;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct CharacterControllerWalk : ::testing::Test {
    World world;
    Settings saved = Settings::Active();
    GameObject* hunter = nullptr;
    CharacterController* cc = nullptr;
    TestHunterWalk* walker = nullptr;

    void SetUp() override {
        std::string error;
        auto settings = Settings::Load(DataPath("settings.json"), error);
        ASSERT_TRUE(settings) << error;
        Settings::SetActive(*settings);
    }
    void TearDown() override { Settings::SetActive(saved); }

    GameObject* Ground(Vec3 at, Vec3 size) {
        GameObject* o = world.CreateObject("Ground");
        o->SetLayer(Settings::Active().LayerIndex("Ground"));
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->settings.shape.size = size;
        return o;
    }
    // The hunter as the game builds it: a capsule with its feet at the object's position, a box
    // checker 0.8 m ahead at ankle height and the ground check at the feet.
    void Spawn(Vec3 feet) {
        hunter = world.CreateObject("PF_PlayerController");
        hunter->SetLayer(Settings::Active().LayerIndex("Player"));
        hunter->transform().SetPosition(feet);
        cc = hunter->AddComponent<CharacterController>();
        cc->mover.center = {0, 1, 0};
        GameObject* ahead = world.CreateObject("ForwardChecker", &hunter->transform());
        ahead->transform().localPosition = {0, -0.1f, 0.8f};
        ahead->transform().localScale = {0.2f, 0.2f, 0.2f};
        GameObject* feetCheck = world.CreateObject("GroundCheck", &hunter->transform());
        walker = hunter->AddComponent<TestHunterWalk>();
        walker->groundLayer = Settings::Active().Mask({"Ground"});
        walker->forwardChecker = ahead;
        walker->groundCheck = feetCheck;
    }
    Vec3 Feet() const { return hunter->transform().position(); }
    void Run(double seconds) { world.RunFrames(int(seconds / kFrame + 0.5), kFrame); }
};

}  // namespace

TEST_F(CharacterControllerWalk, StaysOnABoxFloorWithTheGravityStep) {
    Ground({0, 0.5f, 0}, {4, 1, 4});  // top at y = 1
    Spawn({0, 2, 0});
    bool landed = false;
    for (int frame = 0; frame < 300; ++frame) {
        world.Step(kFrame);
        landed = landed || walker->grounded;
        if (landed) {
            ASSERT_GE(Feet().y, 1.0f - 1e-3f) << "sank into the floor at frame " << frame;
            ASSERT_LE(Feet().y, 1.0f + 0.4f) << frame;
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(walker->grounded);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet().y, 1.0f, 0.02f);
    EXPECT_NEAR(walker->velocityY, -1 - 9.81f * kFrame, 1e-4);  // snapped every frame, never growing
}

TEST_F(CharacterControllerWalk, TheBoxAheadStopsItAtTheEdgeAndTurningAroundFreesIt) {
    Ground({0, 0.5f, 0}, {4, 1, 4});  // edges at x, z = +-2
    Spawn({0, 1, 0});
    walker->walk = {0, 0, 4};
    Run(3);
    EXPECT_FALSE(walker->moving);
    EXPECT_GT(Feet().z, 1.0f);
    EXPECT_LT(Feet().z, 2.0f);
    EXPECT_NEAR(Feet().y, 1.0f, 0.02f);
    const float stopped = Feet().z;
    Run(0.5);
    EXPECT_FLOAT_EQ(Feet().z, stopped);

    walker->walk = {0, 0, -4};
    Run(0.25);
    EXPECT_TRUE(walker->moving);
    EXPECT_LT(Feet().z, stopped - 0.5f);
}

TEST_F(CharacterControllerWalk, SlidesAlongAWall) {
    Ground({0, -0.5f, 0}, {20, 1, 20});
    GameObject* wall = Ground({2.5f, 1.5f, 0}, {1, 3, 20});  // inner face at x = 2
    wall->SetLayer(Settings::Active().LayerIndex("Obstacle"));
    Spawn({0, 0, 0});
    walker->walk = {3, 0, 1.5f};
    float maxX = 0;
    for (int i = 0; i < 120; ++i) {
        world.Step(kFrame);
        maxX = std::max(maxX, Feet().x);
    }
    EXPECT_LE(maxX, 2.0f - cc->mover.radius);
    EXPECT_GT(Feet().x, 1.45f);
    EXPECT_NEAR(Feet().z, 1.5f * 2, 0.05f);  // the push along the wall is kept
}

// The forced move of the game: the controller off, the object put elsewhere, the controller on
// again. In between nothing moves it, and afterwards it walks on from where it was put.
TEST_F(CharacterControllerWalk, ADisabledControllerStaysAndThenStartsFromWhereItWasPut) {
    Ground({0, -0.5f, 0}, {20, 1, 20});
    Spawn({0, 0, 0});
    Run(0.2);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    hunter->transform().SetPosition({5, Feet().y, 5});
    Run(0.2);
    EXPECT_NEAR(Feet().x, 5, 1e-5);
    cc->SetEnabled(true);
    walker->walk = {1, 0, 0};
    Run(0.5);
    EXPECT_NEAR(Feet().x, 5.5f, 0.05f);
    EXPECT_NEAR(Feet().z, 5, 1e-4);
}
