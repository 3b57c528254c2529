// The per-frame phases (FixedUpdate, Update, LateUpdate) visit behaviours in scene order, as
// the scene stood when the phase began (a move in the tree shows from the next phase on), and skip whatever a
// handler earlier in the phase has destroyed, disabled or deactivated; a behaviour enabled by an earlier
// handler runs in the same phase if it comes later in that order and has started.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/SceneTestTypes.h"

using namespace ember;
using namespace ember::test;

namespace ember::test {

// Journals its three per-frame handlers; the test gives it something to do in one of them.
class PhaseActor : public Behaviour {
    EMBER_COMPONENT(PhaseActor)
  public:
    std::string label = "p";
    std::function<void()> onUpdate;  // once, in its next Update
    void Start() override { Journal().push_back(label + ".Start"); }
    void FixedUpdate() override { Journal().push_back(label + ".Fixed"); }
    void Update() override {
        Journal().push_back(label + ".Update");
        if (auto action = std::move(onUpdate)) {
            onUpdate = nullptr;
            action();
        }
    }
    void LateUpdate() override { Journal().push_back(label + ".Late"); }
};
EMBER_DEFINE_TYPE(PhaseActor)
void PhaseActor::Reflect(Reflector<PhaseActor>& r) {
    r.Field("label", &PhaseActor::label);
}

// Overrides a handler its registered base does not, without a type of its own.
class LateRecorder : public Recorder {
  public:
    void LateUpdate() override { Journal().push_back(label + ".Late"); }
};

}  // namespace ember::test

namespace {

using Lines = std::vector<std::string>;
constexpr double kFrame = 1.0 / 50;  // exactly one fixed step a frame

// Root objects with one actor each, stepped one fixed step a frame.
struct Scene {
    World world;

    PhaseActor* Make(const std::string& label, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(label, parent);
        auto* p = o->AddComponent<PhaseActor>();
        p->label = label;
        return p;
    }
    Lines Frame() {
        Journal().clear();
        world.Step(kFrame);
        return Journal();
    }
};

struct FramePhaseTest : ::testing::Test, Scene {
    void SetUp() override { Journal().clear(); }
};

TEST(FramePhaseTableTest, HandlersChangingTheSceneMidPhase) {
    struct Case {
        const char* what;
        // Sets up a frame ahead and returns what `a` does in its Update (or b, when `a` is
        // disabled by the setup and the action is handed to b here).
        std::function<std::function<void()>(Scene&, PhaseActor* a, PhaseActor* b, PhaseActor* c)> arrange;
        Lines frame;  // the frame in which a acts
        Lines next;   // the frame after
    };
    const Lines all{"a.Fixed",  "b.Fixed", "c.Fixed", "a.Update", "b.Update",
                    "c.Update", "a.Late",  "b.Late",  "c.Late"};
    const std::vector<Case> cases = {
        {"enables a later one",
         [](Scene&, PhaseActor*, PhaseActor*, PhaseActor* c) {
             c->SetEnabled(false);
             return [c] { c->SetEnabled(true); };
         },
         {"a.Fixed", "b.Fixed", "a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"},
         all},
        {"enables an earlier one (from b)",
         [](Scene&, PhaseActor* a, PhaseActor*, PhaseActor*) {
             a->SetEnabled(false);
             return [a] { a->SetEnabled(true); };
         },
         {"b.Fixed", "c.Fixed", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"},
         all},
        {"destroys the next one",
         [](Scene&, PhaseActor*, PhaseActor* b, PhaseActor*) { return [b] { Destroy(&b->gameObject()); }; },
         {"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"},
         {"a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"}},
        {"destroys the next one and enables the one after",
         [](Scene&, PhaseActor*, PhaseActor* b, PhaseActor* c) {
             c->SetEnabled(false);
             return [b, c] {
                 Destroy(&b->gameObject());
                 c->SetEnabled(true);
             };
         },
         {"a.Fixed", "b.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"},
         {"a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"}},
        {"destroys the next one, then makes one under itself",
         [](Scene& t, PhaseActor* a, PhaseActor* b, PhaseActor*) {
             return [&t, a, b] {
                 Destroy(&b->gameObject());
                 t.Make("d", &a->transform());
             };
         },
         {"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"},
         {"d.Start", "a.Fixed", "d.Fixed", "c.Fixed", "a.Update", "d.Update", "c.Update", "a.Late", "d.Late",
          "c.Late"}},
        {"disables and re-enables the next one",
         [](Scene&, PhaseActor*, PhaseActor* b, PhaseActor*) {
             return [b] {
                 b->SetEnabled(false);
                 b->SetEnabled(true);
             };
         },
         all, all},
        {"deactivates the next one",
         [](Scene&, PhaseActor*, PhaseActor* b, PhaseActor*) {
             return [b] { b->gameObject().SetActive(false); };
         },
         {"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"},
         {"a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"}},
        {"creates one, which starts the next frame",
         [](Scene& t, PhaseActor*, PhaseActor*, PhaseActor*) { return [&t] { t.Make("d"); }; },
         all,
         {"d.Start", "a.Fixed", "b.Fixed", "c.Fixed", "d.Fixed", "a.Update", "b.Update", "c.Update",
          "d.Update", "a.Late", "b.Late", "c.Late", "d.Late"}},
        {"creates one, then enables a later one",
         [](Scene& t, PhaseActor*, PhaseActor*, PhaseActor* c) {
             c->SetEnabled(false);
             return [&t, c] {
                 t.Make("d");
                 c->SetEnabled(true);
             };
         },
         {"a.Fixed", "b.Fixed", "a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"},
         {"d.Start", "a.Fixed", "b.Fixed", "c.Fixed", "d.Fixed", "a.Update", "b.Update", "c.Update",
          "d.Update", "a.Late", "b.Late", "c.Late", "d.Late"}},
        {"enables the last one and moves it to the front",
         [](Scene&, PhaseActor*, PhaseActor*, PhaseActor* c) {
             c->SetEnabled(false);
             return [c] {
                 c->SetEnabled(true);
                 c->transform().SetSiblingIndex(0);
             };
         },
         {"a.Fixed", "b.Fixed", "a.Update", "b.Update", "c.Update", "c.Late", "a.Late", "b.Late"},
         {"c.Fixed", "a.Fixed", "b.Fixed", "c.Update", "a.Update", "b.Update", "c.Late", "a.Late", "b.Late"}},
        {"moves the last one under itself",
         [](Scene&, PhaseActor* a, PhaseActor*, PhaseActor* c) {
             return [a, c] { c->transform().SetParent(&a->transform()); };
         },
         {"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "c.Update", "a.Late", "c.Late", "b.Late"},
         {"a.Fixed", "c.Fixed", "b.Fixed", "a.Update", "c.Update", "b.Update", "a.Late", "c.Late", "b.Late"}},
        {"moves the last one to the front",
         [](Scene&, PhaseActor*, PhaseActor*, PhaseActor* c) {
             return [c] { c->transform().SetSiblingIndex(0); };
         },
         {"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "c.Update", "c.Late", "a.Late", "b.Late"},
         {"c.Fixed", "a.Fixed", "b.Fixed", "c.Update", "a.Update", "b.Update", "c.Late", "a.Late", "b.Late"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Journal().clear();
        Scene t;
        PhaseActor* a = t.Make("a");
        PhaseActor* b = t.Make("b");
        PhaseActor* c = t.Make("c");
        t.world.Step(kFrame);  // everyone has started
        std::function<void()> action = k.arrange(t, a, b, c);
        t.Frame();  // whatever the arrangement disabled is skipped from here on
        (a->enabled() ? a : b)->onUpdate = action;
        EXPECT_EQ(t.Frame(), k.frame);
        EXPECT_EQ(t.Frame(), k.next);
    }
}

// A behaviour switched off and on between frames, over and over, still runs once a frame and
// only while it is on.
TEST_F(FramePhaseTest, TogglingBetweenFramesRunsEachHandlerOnceAFrame) {
    PhaseActor* a = Make("a");
    world.Step(kFrame);
    for (int i = 0; i < 3; ++i) {
        a->SetEnabled(false);
        a->SetEnabled(true);
        a->gameObject().SetActive(false);
        a->gameObject().SetActive(true);
    }
    EXPECT_EQ(Frame(), (Lines{"a.Fixed", "a.Update", "a.Late"}));
    a->SetEnabled(false);
    EXPECT_EQ(Frame(), Lines{});
    a->SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"a.Fixed", "a.Update", "a.Late"}));
}

// Renderers and colliders that handle no per-frame phase sit beside ones that do; a class that
// overrides a handler its registered base leaves alone still gets it.
TEST_F(FramePhaseTest, OnlyTheHandlersAClassOverridesAreCalled) {
    GameObject* o = world.CreateObject("o");
    auto* late = o->AddComponent<LateRecorder>();
    late->label = "late";
    late->logUpdates = true;
    Make("p");
    EXPECT_EQ(Frame(), (Lines{"late.Start", "p.Start", "late.FixedUpdate", "p.Fixed", "late.Update",
                              "p.Update", "late.Late", "p.Late"}));
}

// The walk of the scene order passes over subtrees holding no per-frame handler; one that
// gains a handler deep down (added, moved in, cloned in) is walked again, and one that loses
// its last is passed over.
TEST_F(FramePhaseTest, HandlersDeepUnderPlainObjectsKeepTheirPlaceAsTheTreeChanges) {
    auto updates = [&] {
        Lines got;
        for (const std::string& line : Frame())
            if (line.ends_with(".Update")) got.push_back(line);
        return got;
    };
    GameObject* first = world.CreateObject("first");
    GameObject* holder = world.CreateObject("holder", &first->transform());
    Make("a");
    GameObject* last = world.CreateObject("last");
    PhaseActor* deep = Make("deep", &world.CreateObject("mid", &last->transform())->transform());
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Lines{"a.Update", "deep.Update"}));

    deep->transform().parent()->SetParent(&holder->transform());  // into the plain tree in front
    EXPECT_EQ(updates(), (Lines{"deep.Update", "a.Update"}));

    Destroy(deep);
    world.CreateObject("plain", &last->transform());
    EXPECT_EQ(updates(), (Lines{"a.Update"}));

    PhaseActor* late = Make("late", &last->transform());
    world.Instantiate(*holder, &last->transform());  // a copy of the holder, handler-less now
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Lines{"a.Update", "late.Update"}));

    Make("cloned", &holder->transform());
    world.Instantiate(*holder, &first->transform());
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Lines{"cloned.Update", "cloned.Update", "a.Update", "late.Update"}));
    (void)late;
}

}  // namespace
