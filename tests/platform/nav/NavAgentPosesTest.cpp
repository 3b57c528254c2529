#include <gtest/gtest.h>

#include <cstring>

#include "platform/nav/NavAgentPoses.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

using namespace ember;

namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A chain of turned, scaled and moved parents, with an agent's object and its twin at the
// bottom: the twin is read and written through Transform, the agent through the poses.
struct Chain {
    World world;
    GameObject* top = world.CreateObject("Top");
    GameObject* agent = nullptr;
    GameObject* twin = nullptr;

    explicit Chain(int depth) {
        GameObject* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            GameObject* o = i == 0 ? top : world.CreateObject("Link");
            if (parent) o->transform().SetParent(&parent->transform(), false);
            o->transform().localPosition = Vec3(1.5f * static_cast<float>(i) + 0.3f, -0.7f, 2.1f);
            o->transform().localRotation =
                math::AngleAxis(37.0f * static_cast<float>(i + 1), Vec3(0.2f, 1, 0.1f));
            o->transform().localScale = Vec3(1.3f, 0.9f, 1.1f);
            parent = o;
        }
        agent = world.CreateObject("Agent");
        twin = world.CreateObject("Twin");
        for (GameObject* o : {agent, twin}) {
            if (parent) o->transform().SetParent(&parent->transform(), false);
            o->transform().localPosition = Vec3(0.4f, 0.1f, -3.3f);
            o->transform().localRotation = math::AngleAxis(-71.0f, math::Up);
        }
    }
};

// Every depth of chain, a root included, reads and writes the very numbers Transform does.
TEST(NavAgentPoses, ReadAndWriteTheSameBitsAsTransform) {
    for (int depth : {0, 1, 3}) {
        SCOPED_TRACE(depth);
        Chain chain(depth);
        Transform& a = chain.agent->transform();
        Transform& t = chain.twin->transform();
        NavAgentPoses poses;
        poses.AddAgentObject(a);
        poses.BeginStep();
        EXPECT_TRUE(SameBits(poses.Position(a), t.position()));
        EXPECT_TRUE(SameBits(poses.Rotation(a), t.rotation()));
        for (int step = 0; step < 3; ++step) {
            const Vec3 p(3.1f * static_cast<float>(step) - 2.0f, 0.25f, 7.7f);
            const Quat q = math::AngleAxis(29.0f * static_cast<float>(step) + 11.0f, math::Up);
            poses.SetPosition(a, p);
            poses.SetRotation(a, q);
            t.SetPosition(p);
            t.SetRotation(q);
            EXPECT_TRUE(SameBits(a.localPosition, t.localPosition));
            EXPECT_TRUE(SameBits(a.localRotation, t.localRotation));
            EXPECT_TRUE(SameBits(poses.Position(a), t.position()));
            EXPECT_TRUE(SameBits(poses.Rotation(a), t.rotation()));
        }
        EXPECT_TRUE(poses.independent());
    }
}

// An agent below another agent's object moves when that one is written, and the poses see it;
// two agents on one object, or one below another, may not be written in any order.
TEST(NavAgentPoses, AgentBelowAnAgentIsReadAfreshAndNotIndependent) {
    Chain chain(2);
    Transform& a = chain.agent->transform();
    Transform& rider = chain.twin->transform();
    rider.SetParent(&a, false);
    NavAgentPoses poses;
    poses.AddAgentObject(a);
    poses.AddAgentObject(rider);
    poses.BeginStep();
    const Vec3 before = poses.Position(rider);
    poses.SetPosition(a, poses.Position(a) + Vec3(5, 0, 0));
    EXPECT_NE(poses.Position(rider), before);
    EXPECT_TRUE(SameBits(poses.Position(rider), rider.position()));
    EXPECT_FALSE(poses.independent());

    NavAgentPoses shared;
    shared.AddAgentObject(a);
    shared.AddAgentObject(a);
    shared.BeginStep();
    shared.Position(a);
    EXPECT_FALSE(shared.independent());
    shared.RemoveAgentObject(a);
    EXPECT_TRUE(shared.independent());
}

}  // namespace
