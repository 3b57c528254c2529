/*
 * Walks agents over a mesh built from box colliders in a live world, and checks that scene changes
 * reach both the mesh and the agents. The fixture loads the layer settings and lays out the boxes;
 * each test then changes objects or agent fields, runs frames at a fixed step and reads the
 * outcome from transforms, agent queries or the static NavMesh calls. Active settings are shared
 * by the whole process, so they are swapped in before any box looks up its layer and put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/nav/NavColliderReader.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTestBox.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"

using namespace ember;
using ember::test::NavTestBox;

namespace {

constexpr double kDt = 1.0 / 60.0;

// The game's layers (Ground and Bridge are walkable), two islands on Ground and a bridge
// object between them that starts inactive.
struct NavAgents : ::testing::Test {
    World world;
    // Copied while the fixture is constructed, before SetUp replaces the active settings, so
    // TearDown can restore them even when loading fails.
    Settings saved = Settings::Active();
    GameObject* bridge = nullptr;

    void SetUp() override {
        std::string error;
        auto settings = Settings::Load(DataPath("settings.json"), error);
        ASSERT_TRUE(settings) << error;
        Settings::SetActive(*settings);
        NavColliderReader::AddBoxType("NavTestBox");
        // The islands span x -22 to -2 and 2 to 22, leaving a gap 4 wide. The bridge spans -3 to
        // 3, overlapping each by 1, and all three tops lie at y = 0.
        Box("West", "Ground", {-12, -0.5f, 0}, {20, 1, 20});
        Box("East", "Ground", {12, -0.5f, 0}, {20, 1, 20});
        bridge = Box("Bridge", "Bridge", {0, -0.25f, 0}, {6, 0.5f, 3});
        bridge->SetActive(false);
    }
    void TearDown() override { Settings::SetActive(saved); }

    // A box collider on its own object, placed by the object's transform.
    GameObject* Box(const std::string& name, const std::string& layer, Vec3 position, Vec3 size) {
        GameObject* o = world.CreateObject(name);
        o->SetLayer(Settings::Active().LayerIndex(layer));
        o->transform().SetPosition(position);
        o->AddComponent<NavTestBox>()->size = size;
        return o;
    }
    NavMeshAgent* Agent(Vec3 position) {
        GameObject* o = world.CreateObject("Walker");
        // Placed before the component is added, so the agent begins life at this position.
        o->transform().SetPosition(position);
        return o->AddComponent<NavMeshAgent>();
    }
    // The cast drops any fraction, so a span that is not a whole number of frames runs short by
    // less than one frame.
    void Run(double seconds) { world.RunFrames(static_cast<int>(seconds / kDt), kDt); }
};

}  // namespace

TEST_F(NavAgents, AgentCrossesOnceTheBridgeObjectIsActivated) {
    NavMeshAgent* agent = Agent({-10, 0, 0});
    const Vec3 target{10, 0, 0};
    world.RunFrames(1, kDt);
    EXPECT_TRUE(agent->SetDestination(target));
    float furthest = -100;
    for (int i = 0; i < 480; ++i) {
        world.RunFrames(1, kDt);
        furthest = std::max(furthest, agent->transform().position().x);
    }
    // The west island ends at x = -2. With no way across, the agent may walk towards that shore
    // but not past it.
    EXPECT_LT(furthest, -2.0f);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);

    // Building the bridge opens the way within the frame, rebuilding only the tiles under it.
    NavigationSystem& nav = world.System<NavigationSystem>();
    const int tiles = nav.mesh().TileCount();
    bridge->SetActive(true);
    NavMeshHit hit;
    // No frame has run since the activation, so the query itself must see the new ground. The
    // islands are 2 away from this point and the search reaches 0.5, so only the bridge can give a
    // hit.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::WalkableArea));
    EXPECT_GT(nav.mesh().lastRebuiltTiles().size(), 0u);
    EXPECT_LT(nav.mesh().lastRebuiltTiles().size(), static_cast<size_t>(tiles / 2));

    // The destination is not set again: the agent has to turn its partial route into a complete
    // one by itself.
    Run(8.0);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    EXPECT_LT(math::FlatDistance(agent->transform().position(), target), 0.05f);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
}

TEST_F(NavAgents, OnlyEnabledSolidBoxesOnWalkableLayersBecomeGround) {
    GameObject* box = Box("Deck", "Default", {40, -0.5f, 0}, {10, 1, 10});
    auto* collider = box->GetComponent<NavTestBox>();
    const int ground = Settings::Active().LayerIndex("Ground");
    // The deck spans x 35 to 45 with its top at y = 0, well clear of the islands, so a hit here
    // can come from no other box.
    auto onDeck = [] {
        NavMeshHit hit;
        return NavMesh::SamplePosition({40, 0, 0}, hit, 0.5f, NavMesh::WalkableArea);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool ground;
    };
    // The steps build on each other: each starts from the state the one before left, so their
    // order matters. Destruction comes last because the earlier steps use the box and collider
    // pointers.
    const Step steps[] = {
        {"on a layer that is not walkable", [] {}, false},
        {"moved to a walkable layer", [&] { box->SetLayer(ground); }, true},
        {"collider disabled", [&] { collider->SetEnabled(false); }, false},
        {"collider enabled", [&] { collider->SetEnabled(true); }, true},
        {"object deactivated", [&] { box->SetActive(false); }, false},
        {"moved while inactive, then activated",
         [&] {
             // The deck now spans x 55 to 65. Moving it while inactive checks that activation
             // takes the current transform, not the place where the box last stood.
             box->transform().SetPosition({60, -0.5f, 0});
             box->SetActive(true);
         },
         false},
        {"moved back",
         [&] {
             box->SetActive(false);
             box->transform().SetPosition({40, -0.5f, 0});
             box->SetActive(true);
         },
         true},
        {"back on a layer that is not walkable",
         [&] { box->SetLayer(Settings::Active().LayerIndex("Default")); }, false},
        {"walkable once more", [&] { box->SetLayer(ground); }, true},
        {"destroyed", [&] { world.Destroy(box); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        world.RunFrames(1, kDt);
        EXPECT_EQ(onDeck(), s.ground);
    }

    // A trigger volume on a walkable layer is never ground.
    GameObject* trigger = Box("Zone", "Ground", {-40, -0.5f, 0}, {10, 1, 10});
    trigger->GetComponent<NavTestBox>()->isTrigger = true;
    // The trigger flag is written straight to the field after the box was added, so the whole mesh
    // is baked again before the query.
    world.System<NavigationSystem>().Bake();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-40, 0, 0}, hit, 0.5f, NavMesh::WalkableArea));
}

TEST_F(NavAgents, AgentMovesAndTurnsItsObjectAndFollowsItsFields) {
    NavMeshAgent* agent = Agent({-18, 0, -4});
    agent->params.speed = 1.5f;
    agent->params.stoppingDistance = 1.0f;
    world.RunFrames(1, kDt);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    agent->SetDestination({-6, 0, -4});
    Run(1.5);
    Transform& t = agent->transform();
    EXPECT_GT(t.position().x, -17.5f);
    EXPECT_LE(glm::length(agent->velocity()), 1.5f + 1e-3f);
    EXPECT_NEAR(t.forward().x, 1.0f, 0.05f);  // turned from +z to face its way

    // A stopped agent holds its place; released, it goes on and halts at its stopping distance.
    agent->SetStopped(true);
    Run(1.0);
    // Taken a second after the stop, which leaves time to brake; from then on the position must
    // not change at all.
    const Vec3 held = t.position();
    Run(1.0);
    EXPECT_EQ(t.position(), held);
    agent->SetStopped(false);
    // At most 2.25 of the 12 units were covered in the first 1.5 seconds at speed 1.5. Twelve
    // seconds is ample for the rest, less the stopping distance of 1.
    Run(12.0);
    EXPECT_LE(agent->remainingDistance(), 1.0f);
    EXPECT_NEAR(math::FlatDistance(t.position(), {-6, 0, -4}), 1.0f, 0.3f);

    // An object moved by something else takes its agent with it.
    t.SetPosition({-15, 0, 5});
    // From z = 5 to 8 with a stopping distance of 1, the agent halts near 7. Had it stayed near
    // its old place, over 14 units from the target, four seconds at speed 1.5 would cover only 6.
    agent->SetDestination({-15, 0, 8});
    Run(4.0);
    EXPECT_NEAR(t.position().z, 7.0f, 0.3f);
}

// The agent keeps its tuning in one record; the scene names its fields flat, and a clone takes
// the whole record along.
TEST_F(NavAgents, SceneFieldsFillTheAgentsParamsAndClonesCopyThem) {
    // The scene names the component type as text, so the types are registered before it is loaded.
    RegisterNavTypes();
    const char* scene = R"({"objects": [{"name": "Deer", "position": [-10, 0, 0], "components": [
        {"type": "NavMeshAgent", "speed": 2, "acceleration": 4, "angularSpeed": 90, "stoppingDistance": 0.5,
         "radius": 0.3, "height": 1.2}]}]})";
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneText(world, scene, "test scene", error)) << error;
    // All six values differ, so a scene field that filled the wrong member would show up in the
    // comparison.
    const NavAgentParams expected{2, 4, 90, 0.5f, 0.3f, 1.2f};
    const GameObject& deer = *world.Find("Deer");
    EXPECT_EQ(deer.GetComponent<NavMeshAgent>()->params, expected);
    EXPECT_EQ(world.Instantiate(deer)->GetComponent<NavMeshAgent>()->params, expected);
}

TEST_F(NavAgents, DisabledAgentHoldsStillAndHasNoRoute) {
    NavMeshAgent* agent = Agent({-18, 0, 0});
    world.RunFrames(1, kDt);
    agent->SetDestination({-4, 0, 0});
    Run(1.0);
    agent->SetEnabled(false);
    // Taken right after disabling, with no time to brake: unlike a stopped agent, a disabled one
    // must halt at once.
    const Vec3 held = agent->transform().position();
    Run(1.0);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_FALSE(agent->SetDestination({-4, 0, 0}));

    agent->SetEnabled(true);
    // The call made while disabled was refused, so the destination is given again here.
    EXPECT_TRUE(agent->SetDestination({-4, 0, 0}));
    Run(6.0);
    EXPECT_LT(math::FlatDistance(agent->transform().position(), {-4, 0, 0}), 0.05f);
}

TEST_F(NavAgents, SamplePositionAndDebugLinesSeeTheBakedScene) {
    NavMeshHit hit;
    // A marker no real distance could equal, which shows whether a failed query writes to the
    // result.
    hit.distance = -7;
    EXPECT_FALSE(NavMesh::SamplePosition({300, 0, 300}, hit, 20.0f, NavMesh::WalkableArea));
    EXPECT_EQ(hit.distance, -7);  // left alone
    ASSERT_TRUE(NavMesh::SamplePosition({-10, 1, 0}, hit, 2.0f, NavMesh::WalkableArea));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
    // Ground was just found around this spot; an area mask of 0 admits no area, so the same search
    // now fails.
    EXPECT_FALSE(NavMesh::SamplePosition({-10, 0, 0}, hit, 2.0f, 0));

    NavDebugLines lines = NavMesh::DebugLines();
    EXPECT_FALSE(lines.border.empty());
    // The shores stand at x = -2 and 2. The inactive bridge must add no border between them.
    for (const auto& seg : lines.border) EXPECT_GT(std::abs(seg.from.x), 2.0f);  // nothing over the gap
}
