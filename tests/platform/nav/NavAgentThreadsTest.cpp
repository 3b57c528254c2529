// Herds of agents on two islands, each herd below a moved and turned parent, wander for a few
// seconds: with the crowds stepped (and their agents written back) on worker threads, every
// object stands and faces exactly as with every crowd stepped in turn on the game thread; also
// with an agent riding on another, which has the agents written back in order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/nav/NavColliderReader.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTestBox.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

using namespace ember;
using ember::test::NavTestBox;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Pose {
    Vec3 position;
    Quat rotation;
    bool operator==(const Pose&) const = default;
};

// The poses of every agent's object, frame by frame. A debug build allows one world at a time,
// so the runs go one after the other.
std::vector<std::vector<Pose>> Wander(int workers, bool rider) {
    World world;
    for (float x : {-12.0f, 12.0f}) {
        GameObject* island = world.CreateObject("Island");
        island->SetLayer(Settings::Active().LayerIndex("Ground"));
        island->transform().SetPosition({x, -0.5f, 0});
        island->AddComponent<NavTestBox>()->size = {20, 1, 20};
    }
    world.System<NavigationSystem>().crowd().SetWorkerThreads(workers);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> along(-8.0f, 8.0f);
    std::vector<NavMeshAgent*> agents;
    for (float x : {-12.0f, 12.0f}) {
        GameObject* herd = world.CreateObject("Herd");
        herd->transform().SetPosition({x + 0.37f, 0.0f, -0.21f});
        herd->transform().SetRotation(math::AngleAxis(x * 3.1f, math::Up));
        for (int i = 0; i < 80; ++i) {
            GameObject* o = world.CreateObject("Walker");
            o->transform().SetParent(&herd->transform());
            o->transform().SetPosition({x + along(rng), 0, along(rng)});
            agents.push_back(o->AddComponent<NavMeshAgent>());
        }
    }
    if (rider) {
        GameObject* o = world.CreateObject("Rider");
        o->transform().SetParent(&agents[3]->transform(), false);
        o->transform().localPosition = {0.5f, 0, 0};
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    std::vector<std::vector<Pose>> poses;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int frame = 0; frame < 240; ++frame) {
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() < 0.5f)
                a->SetDestination(a->transform().position() + Vec3(unit(rng), 0, unit(rng)) * 6.0f);
        world.RunFrames(1, kDt);
        std::vector<Pose>& now = poses.emplace_back();
        for (NavMeshAgent* a : agents)
            now.push_back({a->transform().localPosition, a->transform().localRotation});
    }
    return poses;
}

}  // namespace

TEST(NavAgentThreads, ObjectsStandAndFaceAsWithEveryCrowdSteppedInTurn) {
    const Settings saved = Settings::Active();
    std::string error;
    auto settings = Settings::Load(DataPath("settings.json"), error);
    ASSERT_TRUE(settings) << error;
    Settings::SetActive(*settings);
    NavColliderReader::AddBoxType("NavTestBox");
    for (bool rider : {false, true}) {
        SCOPED_TRACE(rider ? "with a rider" : "herds only");
        const std::vector<std::vector<Pose>> inTurn = Wander(0, rider);
        const std::vector<std::vector<Pose>> threaded = Wander(3, rider);
        ASSERT_EQ(threaded.size(), inTurn.size());
        for (size_t frame = 0; frame < inTurn.size(); ++frame)
            ASSERT_EQ(threaded[frame], inTurn[frame]) << frame;
        // They did walk.
        int moved = 0;
        for (size_t i = 0; i < inTurn.back().size(); ++i) moved += inTurn.back()[i] != inTurn.front()[i];
        EXPECT_GT(moved, 100);
    }
    Settings::SetActive(saved);
}
