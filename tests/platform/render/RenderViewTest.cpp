/*
 * Checks which camera a frame is seen through and which debug lines it carries, without drawing.
 * Each test arranges objects, runs or steps the world where a system needs it, and compares the
 * frame after a build. Debug lines are checked both with the view off and on, so that their source
 * is known to be ready before the switch is tried.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/nav/NavColliderReader.h"
#include "platform/nav/NavTestBox.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsDebugView.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NavDebugView.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

namespace {

// The order of the members matters: render is fetched from world, so world must be constructed
// first. The saved settings are put back after each test, because a test may replace the active
// ones.
struct RenderView : testing::Test {
    Settings saved = Settings::Active();
    World world;
    RenderSystem& render = world.System<RenderSystem>();
    RenderFrame frame;

    void TearDown() override { Settings::SetActive(saved); }
    void Build() { render.BuildFrame(frame, 540, 960); }
};

void ExpectPose(const RenderFrame::Camera& c, Vec3 position, Quat rotation, float fov, const char* what) {
    EXPECT_NEAR(glm::length(c.position - position), 0.0f, 1e-4f) << what;
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(c.rotation, rotation)), 1.0f, 1e-5f) << what;
    EXPECT_FLOAT_EQ(c.fieldOfView, fov) << what;
}

}  // namespace

// Every frame shows the main camera where the brain put it, through the live camera's lens;
// without a brain (or with it switched off) the render system's own camera stays.
TEST_F(RenderView, FrameCameraFollowsTheCameraBrain) {
    render.camera.position = {0, 20, -20};
    render.camera.fieldOfView = 35;
    const Quat own = render.camera.rotation;
    Build();
    ExpectPose(frame.camera, {0, 20, -20}, own, 35, "no brain: the system's camera");

    GameObject* main = world.CreateObject("Main Camera");
    main->transform().SetPosition({4, 5, 6});
    auto* brain = main->AddComponent<CameraBrain>();
    // The brain works while the world runs, so a frame must pass before the build can show its
    // pose.
    world.RunFrames(1);
    Build();
    ExpectPose(frame.camera, {4, 5, 6}, Quat(1, 0, 0, 0), 60,
               "a brain with nothing to show: where the scene put it");

    GameObject* view = world.CreateObject("Island View");
    const Quat tilt = math::FromEuler({45, 10, 0});
    view->transform().SetRotation(tilt);
    auto* lens = view->AddComponent<VirtualCamera>();
    lens->fieldOfView = 50;
    lens->nearClipPlane = 0.5f;
    lens->farClipPlane = 250;
    // The second position shows that the pose is taken anew each frame and not kept from when the
    // camera went live.
    for (Vec3 at : {Vec3(0, 15.5f, -14), Vec3(2, 12, -10)}) {  // the game moves its camera
        view->transform().SetPosition(at);
        world.RunFrames(1);
        Build();
        ExpectPose(frame.camera, at, tilt, 50, "the live camera, every frame");
        EXPECT_FLOAT_EQ(frame.camera.nearClip, 0.5f);
        EXPECT_FLOAT_EQ(frame.camera.farClip, 250);
    }

    // No frame runs before the next build, so switching the brain off has to take effect in the
    // build itself.
    brain->SetEnabled(false);
    Build();
    ExpectPose(frame.camera, {0, 20, -20}, own, 35, "brain switched off");
}

// The debug view shows the navigation mesh's edges just above the ground it covers: a 6 x 6 m
// walkable box whose top is at y = 0.
TEST_F(RenderView, DebugViewOutlinesTheNavigationMesh) {
    std::string error;
    auto settings = Settings::Load(DataPath("settings.json"), error);
    ASSERT_TRUE(settings) << error;
    Settings::SetActive(*settings);
    // Makes the bake take this test component for box geometry, which spares the test a real
    // physics collider.
    NavColliderReader::AddBoxType("NavTestBox");
    GameObject* ground = world.CreateObject("Ground");
    // Layer names are resolved through the active settings, so those must be loaded first.
    ground->SetLayer(Settings::Active().LayerIndex("Ground"));
    // The box is 1 m high and centred on its object, so a centre at y = -0.5 puts its top at 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<test::NavTestBox>()->size = {6, 1, 6};

    Build();
    EXPECT_TRUE(frame.lines.empty()) << "no navigation yet";
    world.System<NavigationSystem>().Bake();
    Build();
    EXPECT_TRUE(frame.lines.empty()) << "the debug view is off";

    render.debugView = true;
    Build();
    ASSERT_FALSE(frame.lines.empty());
    int border = 0;
    for (const auto& line : frame.lines) {
        ASSERT_TRUE(line.colour == NavDebugView::kBorder || line.colour == NavDebugView::kInner);
        border += line.colour == NavDebugView::kBorder;
        for (Vec3 p : {line.from, line.to}) {
            EXPECT_GT(p.y, 0.0f) << "lifted off the ground";
            EXPECT_LT(p.y, 0.5f) << "and still on it";
            // Half of the 6 m side plus a centimetre of tolerance: no edge may reach past the box.
            EXPECT_LE(std::abs(p.x), 3.01f);
            EXPECT_LE(std::abs(p.z), 3.01f);
        }
    }
    // A square has four sides, but the mesh may split a side into several edges, so this is a
    // lower limit.
    EXPECT_GE(border, 4) << "the box's outline";
}

TEST_F(RenderView, DebugViewOutlinesColliders) {
    GameObject* crate = world.CreateObject("Crate");
    crate->transform().SetPosition({2, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    world.System<PhysicsWorld>();
    world.Step(0.02);
    Build();
    EXPECT_TRUE(frame.lines.empty()) << "the debug view is off";
    render.debugView = true;
    Build();
    ASSERT_EQ(frame.lines.size(), 12u) << "the twelve edges of one box";
    for (const auto& line : frame.lines) {
        EXPECT_EQ(line.colour, PhysicsDebugView::kStatic);
        // The box is centred at x = 2 and reaches half a metre to each side, so its corners lie at
        // 1.5 and 2.5; the extra 0.01 absorbs rounding.
        EXPECT_NEAR(line.from.x, 2.0f, 0.51f);
    }
}
