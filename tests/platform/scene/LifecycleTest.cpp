/*
 * Checks the lifecycle of objects and components in a World: creation, cloning, activation,
 * destruction, delayed calls and scene unloading. Many tests let Recorder components write their
 * handler calls to a shared journal and compare its lines. The re-entry tests put functions into
 * the static hooks of Hooked, trigger a clone, a destroy or a scene load, and then compare the
 * objects still present with the expected count. Journal and hooks both outlive a World, so the
 * fixture clears the journal before each test and the re-entry tests clear the hooks after use.
 */
#include <gtest/gtest.h>
#include <functional>

#include "platform/scene/SceneTestTypes.h"

using namespace ember;
using namespace ember::test;

namespace {

struct LifecycleTest : ::testing::Test {
    World world;
    void SetUp() override { Journal().clear(); }

    // SetActive comes before AddComponent, so with active false the Recorder joins an inactive
    // object and its Awake waits. The label is set last: on an active object Awake and OnEnable
    // have already been journaled under the default label "r".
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
    // Building the template ran handlers of its own; only those of the clone should be compared.
    Journal().clear();

    GameObject* clone = world.Instantiate(*tmpl);
    // Each object finishes both Awake and OnEnable before the next one begins, the parent first
    // and then its children in sibling order.
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
    // Set on the root of the clone alone, so "a.Update" is the one Update line to expect, after
    // the Starts of all three objects.
    clone->GetComponent<Recorder>()->logUpdates = true;
    Journal().clear();
    world.Step(1.0 / 60);
    // Stops the test here if the journal is too short, since begin() + 4 below would run past its
    // end.
    ASSERT_GE(Journal().size(), 4u);
    EXPECT_EQ(Lines(Journal().begin(), Journal().begin() + 4),
              (Lines{"a.Start", "b.Start", "c.Start", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensWhenFirstActivated) {
    Recorder* r = Make("x", nullptr, false);
    EXPECT_TRUE(Journal().empty());
    r->gameObject().SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"x.Awake", "x.OnEnable"}));
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    // The journal still holds the first activation. The second one adds OnEnable but no further
    // Awake, which runs once per component.
    EXPECT_EQ(Journal(), (Lines{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdate) {
    Recorder* r = Make("x");
    world.Step(0.02);
    EXPECT_EQ(r->updates, 1);
    r->SetEnabled(false);
    world.Step(0.02);
    EXPECT_EQ(r->updates, 1);
    // OnDisable is still the last line after another step, so the disabled behaviour journaled
    // nothing more.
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
    // Both handlers ran inside Destroy, before any step. The lines ahead of them come from
    // creation, so only the tail is compared.
    EXPECT_EQ(Lines(Journal().end() - 2, Journal().end()), (Lines{"x.OnDisable", "x.OnDestroy"}));
    // Searches pass over the object at once, while ObjectCount is checked only after the step has
    // ended the frame.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    world.Step(0.02);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyHappensOnGameTime) {
    Recorder* r = Make("x");
    Ref<GameObject> ref(&r->gameObject());
    world.Destroy(&r->gameObject(), 0.5f);
    // At 60 frames a second 0.5 s is 30 frames: 29 of them reach about 0.483 s, so the object must
    // still live, and the next one destroys it.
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
    // Two references point inside the template and one points out of it. In the clone the first
    // two must lead to the cloned child, while the third must still lead to the same outside
    // object.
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
    // "b" is inactive and "t" is a template, so both are left out. "d" follows its parent "c".
    EXPECT_EQ(names, (Lines{"a", "c", "d"}));
}

TEST_F(LifecycleTest, WorldPositionStaysWhenReparenting) {
    GameObject* parent = world.CreateObject("p");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* child = world.CreateObject("c");
    child->transform().localPosition = {10, 0, 5};
    // The parent is offset and turned by 90 degrees, so the local position must be recomputed to
    // hold the child in place. Left at (10, 0, 5), it would be turned along with the parent and
    // end up 10 units from zero along z instead of at 5.
    child->transform().SetParent(&parent->transform());
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);
    EXPECT_EQ(child->transform().GetSiblingIndex(), 0);
}

TEST_F(LifecycleTest, InvokeCallsAReflectedMethodAfterTheDelay) {
    Recorder* r = Make("x");
    world.Step(1.0 / 60);
    // Drops the lines from creation and the first frame, so that the journal stays empty until
    // Ping runs.
    Journal().clear();
    r->Invoke("Ping", 0.5f);
    // The delay counts from the call: 29 frames give about 0.483 s, and the 30th reaches 0.5 s.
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
    // Destroys the component and not its object. GetComponent stops finding it immediately, but
    // the component list is checked for being empty only after the step.
    world.Destroy(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Lines(Journal().end() - 2, Journal().end()), (Lines{"r.OnDisable", "r.OnDestroy"}));
    world.Step(0.02);
    EXPECT_EQ(o->Components().size(), 0u);
}

// A behaviour whose handlers run whatever a test hands them, to probe re-entrant lifecycles. The
// hooks are shared, so clones (which copy only reflected fields) run them too.
class Hooked : public Behaviour {
    EMBER_COMPONENT(Hooked)
  public:
    // An empty hook is skipped by the handlers below, because calling an empty std::function
    // throws. Hooks left set would also run for the Hooked components of later cases.
    static inline std::function<void(Hooked&)> onAwake, onEnable, onStart, onDisable, onDestroy;
    static void ClearHooks() { onAwake = onEnable = onStart = onDisable = onDestroy = nullptr; }
    void Awake() override {
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        if (onStart) onStart(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};
EMBER_DEFINE_TYPE(Hooked)
void Hooked::Reflect(Reflector<Hooked>&) {}

// Id of the template that the "Awake clones another template" case instantiates. The case table is
// built before any World exists, so its handler reads the id from here, and the loop sets it anew
// for each World.
ObjectId spareId;

// Every object reachable from a root is live in the table; returns how many there are.
std::size_t CheckReachable(World& w) {
    // Walks the tree depth first with its own stack; the order does not matter for the count.
    // EXPECT lets the walk go on after a mismatch, and gtest's ASSERT could not be used in a
    // function that returns a value.
    std::size_t reachable = 0;
    std::vector<GameObject*> stack(w.Roots().begin(), w.Roots().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        ++reachable;
        EXPECT_EQ(w.FindLive(o->Id()), o);
        for (GameObject* child : o->transform().Children()) stack.push_back(child);
    }
    return reachable;
}

// Handlers that destroy, re-parent or create objects while the world is inside Destroy: each
// must leave the world consistent, free everything at the end of the frame and never crash.
TEST(LifecycleReentryTest, HandlersThatDestroyOrCreateWhileBeingDestroyed) {
    struct Case {
        const char* name;
        std::function<void(Hooked&)> onDisable, onDestroy;
        std::size_t rootsAfter;  // objects made by the handlers under a dying parent stay as roots
    };
    // The handlers belong to "kid", the first child of "root", and run while "root" is being
    // destroyed. What they create under the dying "kid" must survive as a root, hence 1 in the
    // last two cases.
    const Case cases[] = {
        {"OnDisable destroys its own object", [](Hooked& h) { Destroy(&h.gameObject()); }, {}, 0},
        {"OnDisable destroys its parent",
         [](Hooked& h) { Destroy(&h.transform().parent()->gameObject()); },
         {},
         0},
        {"OnDestroy destroys a sibling not yet torn down",
         {},
         [](Hooked& h) { Destroy(&h.transform().parent()->GetChild(1)->gameObject()); },
         0},
        {"OnDestroy adds a component to its own object",
         {},
         [](Hooked& h) { h.gameObject().AddComponent<Recorder>(); },
         0},
        {"OnDestroy creates a child under its own object",
         {},
         [](Hooked& h) { World::Current().CreateObject("late", &h.transform()); },
         1},
        {"OnDestroy clones under its own object",
         {},
         [](Hooked& h) { Instantiate(*World::Current().Find("spare"), &h.transform()); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Something for the last case to clone. It is destroyed before the counts, so that only
        // objects made by the handlers remain.
        GameObject* spare = w.CreateObject("spare");
        GameObject* root = w.CreateObject("root");
        GameObject* kid = w.CreateObject("kid", &root->transform());
        // The second child, so GetChild(1) in the table finds it while "kid" is being torn down.
        w.CreateObject("sibling", &root->transform())->AddComponent<Recorder>();
        kid->AddComponent<Hooked>();
        Hooked::onDisable = c.onDisable;
        Hooked::onDestroy = c.onDestroy;
        // Refs tell whether an object is gone without touching its memory, which the raw pointers
        // could not do after the step.
        Ref<GameObject> rootRef(root), kidRef(kid);
        w.Destroy(root);
        EXPECT_FALSE(rootRef);
        EXPECT_FALSE(kidRef);
        w.Step(1.0 / 60);
        w.Destroy(spare);
        EXPECT_EQ(w.Roots().size(), c.rootsAfter);
        std::size_t reachable = CheckReachable(w);
        w.Step(1.0 / 60);
        // The step has freed what was destroyed, so the count must match what the roots reach: 0
        // or 1 here. A higher count would mean an object that no root leads to.
        EXPECT_EQ(w.ObjectCount(), reachable);
        Hooked::ClearHooks();
    }
}

// Handlers that destroy, deactivate or clone while their object is being created.
TEST(LifecycleReentryTest, HandlersThatDestroyDeactivateOrCloneWhileBeingCreated) {
    struct Case {
        const char* name;
        std::function<void(Hooked&)> onAwake, onEnable, onStart;
        std::size_t survivors;  // objects left in the scene
    };
    auto own = [](Hooked& h) { return &h.gameObject(); };
    // The clone has two objects, itself and "child". So 2 means both survive, 1 that the child was
    // freed, 0 that the whole clone is gone, and 3 that the clone of "spare" came on top.
    const Case cases[] = {
        {"Awake destroys its own object", [own](Hooked& h) { Destroy(own(h)); }, {}, {}, 0},
        {"OnEnable destroys its own object", {}, [own](Hooked& h) { Destroy(own(h)); }, {}, 0},
        {"Start destroys its own object", {}, {}, [own](Hooked& h) { Destroy(own(h)); }, 0},
        {"Awake frees its child at once",
         [](Hooked& h) { DestroyImmediate(&h.transform().GetChild(0)->gameObject()); },
         {},
         {},
         1},
        {"OnEnable deactivates its own object", {}, [own](Hooked& h) { own(h)->SetActive(false); }, {}, 2},
        {"OnEnable toggles its own object off and on",
         {},
         [own](Hooked& h) {
             // SetActive(true) can run this handler again before it returns. The static counter
             // ends that: calls with depth 0, 1 and 2 toggle the object, and the next one falls
             // through.
             static int depth = 0;
             if (depth++ < 3) {
                 own(h)->SetActive(false);
                 own(h)->SetActive(true);
             }
         },
         {},
         2},
        {"Awake clones another template",
         [](Hooked&) { Instantiate(*static_cast<GameObject*>(World::Current().FindLive(spareId))); },
         {},
         {},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* spare = w.CreateObject("spare");
        w.MakeTemplate(spare);
        spareId = spare->Id();
        GameObject* tmpl = w.CreateObject("tmpl");
        w.CreateObject("child", &tmpl->transform())->AddComponent<Recorder>();
        tmpl->AddComponent<Hooked>();
        w.MakeTemplate(tmpl);
        // The hooks are set only now because AddComponent on an active object runs Awake and
        // OnEnable at once. Set earlier, they would act on the original instead of its clone.
        Hooked::onAwake = c.onAwake;
        Hooked::onEnable = c.onEnable;
        Hooked::onStart = c.onStart;
        Instantiate(*tmpl);
        // Start runs in a step and not in Instantiate, so the onStart case needs this one to take
        // effect.
        w.Step(1.0 / 60);
        std::size_t reachable = CheckReachable(w);
        w.Step(1.0 / 60);
        EXPECT_EQ(reachable, c.survivors);
        // With an untouched clone that is 2 + 3 = 5.
        EXPECT_EQ(w.ObjectCount(), reachable + 3);  // the templates' three objects are no roots
        Hooked::ClearHooks();
    }
}

// A handler run by the scene unload that frees another root of the old scene at once.
TEST(LifecycleReentryTest, SceneUnloadSurvivesAHandlerFreeingAnotherRoot) {
    World w;
    // Stands in for scene content: after the load, "new" should be the only object.
    w.SetSceneLoader([](World& world, int) {
        world.CreateObject("new");
        return true;
    });
    w.CreateObject("first")->AddComponent<Hooked>();
    w.CreateObject("second");
    // Frees "second" while LoadSceneNow is still removing the old scene, so the unload must cope
    // with its roots changing under it.
    Hooked::onDestroy = [](Hooked&) { DestroyImmediate(World::Current().Find("second")); };
    EXPECT_TRUE(w.LoadSceneNow(0));
    Hooked::ClearHooks();
    // front() on an empty list would be undefined, so a wrong count has to end the test here.
    ASSERT_EQ(w.Roots().size(), 1u);
    EXPECT_EQ(w.Roots().front()->name, "new");
    // No step has run since the load, so the old objects must already be freed and not just marked
    // as destroyed.
    EXPECT_EQ(w.ObjectCount(), 1u);
}

// Re-parenting to or from an object destroyed earlier in the frame must not smuggle a live
// object into the doomed tree (it would be freed without OnDestroy while Refs still see it).
TEST_F(LifecycleTest, ReparentingIntoADestroyedObjectIsRefused) {
    GameObject* doomed = world.CreateObject("doomed");
    Recorder* r = Make("keeper");
    Ref<Recorder> ref(r);
    world.Destroy(doomed);
    r->transform().SetParent(&doomed->transform());
    world.Step(1.0 / 60);
    // The lines below read through r, which would dangle if the object had been freed along with
    // "doomed".
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.Get(), r);
    EXPECT_EQ(world.Find("keeper"), &r->gameObject());
}

TEST_F(LifecycleTest, DestroyImmediateOfAChildFreesItAtOnceAndKeepsTheParent) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->transform());
    Make("g", &child->transform());
    world.DestroyImmediate(&child->gameObject());
    EXPECT_EQ(parent->transform().childCount(), 0);
    // "g" goes together with its parent "c", so 3 objects become 1. Unlike Destroy, this needs no
    // step to free them.
    EXPECT_EQ(world.ObjectCount(), 1u);
    // Ending the frame afterwards must not trip over the freed objects or take the parent with
    // them.
    world.Step(1.0 / 60);
    EXPECT_EQ(world.Find("p"), &parent->gameObject());
}

}  // namespace
