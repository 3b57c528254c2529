#include <gtest/gtest.h>

#include "platform/scene/SceneTestTypes.h"

using namespace ember;
using namespace ember::test;

namespace {

struct LifecycleTest : ::testing::Test {
    World world;
    void SetUp() override { Journal().clear(); }

    Recorder* Make(const std::string& label, Transform* parent = nullptr, bool active = true) {
        GameObject* o = world.CreateObject(label, parent);
        o->SetActive(active);
        auto* r = o->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, CloneRunsAwakeThenOnEnableParentsFirstThenStartBeforeFirstUpdate) {
    GameObject* tmpl = world.CreateObject("tmpl");
    auto* a = tmpl->AddComponent<Recorder>();
    a->label = "a";
    GameObject* child = world.CreateObject("child", &tmpl->transform());
    child->AddComponent<Recorder>()->label = "b";
    GameObject* c2 = world.CreateObject("child2", &tmpl->transform());
    c2->AddComponent<Recorder>()->label = "c";
    world.MakeTemplate(tmpl);
    Journal().clear();

    GameObject* clone = world.Instantiate(*tmpl);
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
    clone->GetComponent<Recorder>()->logUpdates = true;
    Journal().clear();
    world.Step(1.0 / 60);
    ASSERT_GE(Journal().size(), 4u);
    EXPECT_EQ(Lines(Journal().begin(), Journal().begin() + 4), (Lines{"a.Start", "b.Start", "c.Start", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensWhenFirstActivated) {
    Recorder* r = Make("x", nullptr, false);
    EXPECT_TRUE(Journal().empty());
    r->gameObject().SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"x.Awake", "x.OnEnable"}));
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdate) {
    Recorder* r = Make("x");
    world.Step(0.02);
    EXPECT_EQ(r->updates, 1);
    r->SetEnabled(false);
    world.Step(0.02);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(Journal().back(), "x.OnDisable");
}

TEST_F(LifecycleTest, RefReadsNullRightAfterDestroyAndMemoryLastsTheFrame) {
    Recorder* r = Make("x");
    Ref<GameObject> ref(&r->gameObject());
    Ref<Recorder> cref(r);
    world.Destroy(&r->gameObject());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(r->label, "x");  // still readable until the end of the frame
    EXPECT_EQ(Lines(Journal().end() - 2, Journal().end()), (Lines{"x.OnDisable", "x.OnDestroy"}));
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    world.Step(0.02);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyHappensOnGameTime) {
    Recorder* r = Make("x");
    Ref<GameObject> ref(&r->gameObject());
    world.Destroy(&r->gameObject(), 0.5f);
    world.RunFrames(29, 1.0 / 60);
    EXPECT_TRUE(ref);
    world.RunFrames(1, 1.0 / 60);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, CloneRemapsReferencesIntoItselfAndKeepsOutsideOnes) {
    Recorder* outside = Make("outside");
    GameObject* tmpl = world.CreateObject("tmpl");
    auto* root = tmpl->AddComponent<Recorder>();
    GameObject* child = world.CreateObject("child", &tmpl->transform());
    auto* childRec = child->AddComponent<Recorder>();
    root->buddy = child;
    root->buddyRecorder = childRec;
    childRec->buddy = &outside->gameObject();
    world.MakeTemplate(tmpl);

    GameObject* clone = world.Instantiate(*tmpl);
    auto* cr = clone->GetComponent<Recorder>();
    GameObject* cchild = &clone->transform().GetChild(0)->gameObject();
    EXPECT_EQ(cr->buddy.Get(), cchild);
    EXPECT_EQ(cr->buddyRecorder.Get(), cchild->GetComponent<Recorder>());
    EXPECT_EQ(cchild->GetComponent<Recorder>()->buddy.Get(), &outside->gameObject());
}

TEST_F(LifecycleTest, FindObjectsOfTypeSkipsInactiveAndTemplatesInSceneOrder) {
    Make("a");
    Make("b", nullptr, false);
    Recorder* c = Make("c");
    Make("d", &c->transform());
    GameObject* t = world.CreateObject("t");
    t->AddComponent<Recorder>();
    world.MakeTemplate(t);
    std::vector<std::string> names;
    for (Recorder* r : world.FindObjectsOfType<Recorder>()) names.push_back(r->gameObject().name);
    EXPECT_EQ(names, (Lines{"a", "c", "d"}));
}

TEST_F(LifecycleTest, WorldPositionStaysWhenReparenting) {
    GameObject* parent = world.CreateObject("p");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* child = world.CreateObject("c");
    child->transform().localPosition = {10, 0, 5};
    child->transform().SetParent(&parent->transform());
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);
    EXPECT_EQ(child->transform().GetSiblingIndex(), 0);
}

TEST_F(LifecycleTest, InvokeCallsAReflectedMethodAfterTheDelay) {
    Recorder* r = Make("x");
    world.Step(1.0 / 60);
    Journal().clear();
    r->Invoke("Ping", 0.5f);
    world.RunFrames(29, 1.0 / 60);
    EXPECT_TRUE(Journal().empty());
    world.RunFrames(1, 1.0 / 60);
    EXPECT_EQ(Journal(), (Lines{"x.Ping"}));
}

TEST_F(LifecycleTest, ComponentsAddedAndRemovedAtRunTime) {
    GameObject* o = world.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();  // on an active object: handlers at once
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable"}));
    Ref<Recorder> ref(r);
    world.Destroy(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Lines(Journal().end() - 2, Journal().end()), (Lines{"r.OnDisable", "r.OnDestroy"}));
    world.Step(0.02);
    EXPECT_EQ(o->Components().size(), 0u);
}

}  // namespace
