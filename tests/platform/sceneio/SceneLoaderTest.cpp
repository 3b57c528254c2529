/*
 * Checks how scene and prefab JSON becomes objects in a world: references, event bindings, prefab
 * overrides, errors, and the order in which handlers run. Each test hands a text to the fixture's
 * Load, which parses it under the name scene.json, and then looks at the world, at Recorder's
 * journal or at the error. Recorder logs what is called on it, and Caller holds the field kinds
 * that Recorder lacks. The fixture must make settings active and point EMBER_DATA at the fixtures
 * before a load, since layers and prefabs are looked up by name.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/reflect/EventList.h"
#include "platform/scene/SceneTestTypes.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/ui/Image.h"

using namespace ember;
using namespace ember::test;

namespace {

// Its fields bring in event bindings, a list, a prefab template, an int, a float, an enum and a
// colour, so that the tests can try a good or bad value of each kind.
class Caller : public Behaviour {
    EMBER_COMPONENT(Caller)
  public:
    EventList onPoke;
    std::vector<float> weights;
    Ref<GameObject> spawn;
    int count = 0;
    float delay = 0;
    Image::FillMethod fill = Image::FillMethod::Horizontal;
    Rgba8 tint;
};
EMBER_DEFINE_TYPE(Caller)
void Caller::Reflect(Reflector<Caller>& r) {
    r.Field("onPoke", &Caller::onPoke)
        .Field("weights", &Caller::weights)
        .Field("spawn", &Caller::spawn)
        .Field("count", &Caller::count)
        .Field("delay", &Caller::delay)
        .Field("fill", &Caller::fill)
        .Field("tint", &Caller::tint);
}

struct SceneLoaderTest : ::testing::Test {
    World world;
    LogCapture log;
    void SetUp() override {
        std::string error;
        auto settings = Settings::Load(EMBER_SOURCE_DIR "/data/settings.json", error);
        ASSERT_TRUE(settings) << error;
        Settings::SetActive(*settings);
        // Prefabs such as pair, broken and loop are found in the prefabs folder below this
        // directory.
        setenv("EMBER_DATA", EMBER_SOURCE_DIR "/tests/fixtures", 1);
        // Scene texts name both types by string, so their type records are fetched before any text
        // is loaded.
        Recorder::StaticType();
        Caller::StaticType();
        // The journal outlives a test; entries from the one before would upset the exact
        // comparisons.
        Journal().clear();
    }
    void TearDown() override { unsetenv("EMBER_DATA"); }
    bool Load(const std::string& text, std::string& error) {
        return SceneLoader::LoadSceneText(world, text, "scene.json", error);
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsResolvesReferencesAndBindsEvents) {
    std::string error;
    // The two bindings reach the same object in different ways, "#a" by its id and "A" by its
    // name.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "A", "id": "a", "position": [1, 2, 3], "layer": "Ground",
         "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "B", "active": false, "components": [
            {"type": "Caller", "weights": [0.5, 2],
             "onPoke": [{"target": "#a", "component": "Recorder", "method": "Ping"},
                        {"target": "A", "component": "Recorder", "method": "Say", "arg": "hi"}],
             "spawn": {"prefab": "pair"}}]}
    ]})",
                     error))
        << error;
    GameObject* a = world.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(a->layer(), Settings::Active().LayerIndex("Ground"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // B is inactive
    // Roots follow the order of the file, so index 1 is B.
    auto* caller = world.Roots()[1]->GetComponent<Caller>();
    EXPECT_EQ(caller->weights, (std::vector<float>{0.5f, 2}));
    // Bindings run in the order they are listed, so Ping comes just before Say in the journal.
    caller->onPoke.Invoke();
    EXPECT_EQ(Journal().back(), "a.Say hi");
    EXPECT_EQ(Journal()[Journal().size() - 2], "a.Ping");

    ASSERT_TRUE(caller->spawn);
    // The field holds the prefab as a template and not as a live object: its Recorders left no
    // entry in the journal compared above.
    EXPECT_TRUE(caller->spawn->IsTemplate());
    GameObject* clone = world.Instantiate(*caller->spawn);
    auto* root = clone->GetComponent<Recorder>();
    GameObject* child = &clone->transform().GetChild(0)->gameObject();
    // The references inside the prefab must lead to the clone's own root and child. If they were
    // copied as they stand, both would still point into the template.
    EXPECT_EQ(root->buddy.Get(), child);
    EXPECT_EQ(child->GetComponent<Recorder>()->buddy.Get(), clone);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndKeepTheirOwnScope) {
    std::string error;
    // An override's path starts below the prefab's root, hence "Child", while the event target is
    // a path in the scene and starts with the instance's new name, "Mine/Child".
    ASSERT_TRUE(Load(R"({"objects": [
        {"prefab": "pair", "name": "Mine", "position": [0, 1, 0],
         "overrides": [{"path": "Child", "type": "Recorder", "label": "renamed"}],
         "add": [{"type": "Caller", "onPoke": [{"target": "Mine/Child", "component": "Recorder", "method": "Ping"}]}]}
    ]})",
                     error))
        << error;
    GameObject* mine = world.Find("Mine");
    ASSERT_NE(mine, nullptr);
    GameObject* child = world.Find("Mine/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetComponent<Recorder>()->label, "renamed");
    // The prefab's own reference still finds its child, although the root was renamed and the
    // child's label overridden.
    EXPECT_EQ(mine->GetComponent<Recorder>()->buddy.Get(), child);
    mine->GetComponent<Caller>()->onPoke.Invoke();
    EXPECT_EQ(Journal().back(), "renamed.Ping");
}

TEST_F(SceneLoaderTest, BadScenesGiveOneLineNamingWhereAndCreateNothing) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;  // the error must contain this
    };
    // The numbers sit just past different limits. 4294967297 is 2^32 + 1 and would become 1 if cut
    // to 32 bits; 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit integer. 1e39 fits
    // a double but not a float, so the field check refuses it with the object's name, while 1e400
    // fits neither and is refused in parsing, with line and column. A colour channel of 4294967296
    // would wrap round to 0.
    const Case cases[] = {
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scene.json: A: unknown component type \"Nope\""},
        {"unknown field",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "lable": "x"}]}]}]})",
         "scene.json: A/B: Recorder.lable: unknown field"},
        {"wrong value kind",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 3}]}]})",
         "scene.json: A: Recorder.label: expected a string, got an integer"},
        {"wrong kind in a list",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "weights": [1, "x"]}]}]})",
         "scene.json: A: Caller.weights: [1] expected a number, got a string"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "buddy": "Ghost"}]}]})",
         "scene.json: A: Recorder.buddy: reference \"Ghost\" names no object"},
        {"reference without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "buddyRecorder": "B"}]}, {"name": "B"}]})",
         "scene.json: A: Recorder.buddyRecorder: \"B\" has no Recorder"},
        {"missing prefab", R"({"objects": [{"prefab": "missing"}]})", "prefab \"missing\": "},
        {"bad field inside a prefab", R"({"objects": [{"prefab": "broken"}]})",
         "broken.json: Broken: Recorder.label: expected a string"},
        {"prefab containing itself", R"({"objects": [{"prefab": "loop"}]})",
         "prefab \"loop\" contains itself"},
        {"unbound method",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Caller", "onPoke": [{"target": "A", "component": "Recorder", "method": "Dance"}]}]}]})",
         "Caller.onPoke: binding 0: Recorder has no method Dance"},
        {"missing argument",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Caller", "onPoke": [{"target": "A", "component": "Recorder", "method": "Say"}]}]}]})",
         "binding 0: Say needs a string argument"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})",
         "scene.json: A: unknown layer \"Lava\""},
        {"malformed JSON", R"({"objects": [{"name": "A",]})",
         "scene.json: malformed JSON: parse error at line 1"},
        {"empty file", "", "scene.json: malformed JSON"},
        {"integer too big for an int field",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "count": 4294967297}]}]})",
         "scene.json: A: Caller.count: 4294967297 is out of range"},
        {"integer too big for any field",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "count": 18446744073709551615}]}]})",
         "Caller.count: 18446744073709551615 is out of range"},
        {"number too big for a float field",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "delay": 1e39}]}]})",
         "scene.json: A: Caller.delay: expected a finite number"},
        {"number too big in a position", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         "scene.json: A: position: expected [x, y, z] finite numbers"},
        {"enum number that names no value",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "fill": 77}]}]})",
         "scene.json: A: Caller.fill: 77 is not one of"},
        {"colour channel that wraps around",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "tint": [4294967296, 0, 0]}]}]})",
         "Caller.tint: colour channels are integers 0 to 255"},
        {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "scene.json: B: duplicate id \"x\""},
        {"number too large for a double",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "delay": 1e400}]}]})",
         "scene.json: line 1, column 71: number 1e400 is too large (objects[0].components[0].delay)"},
        {"number too large for a double in a list",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Caller", "weights": [1, 2, -2e308]}]}]})",
         "scene.json: line 1, column 95: number -2e308 is too large (objects[1].components[0].weights[2])"},
        {"number too large for a double in a prefab", R"({"objects": [{"prefab": "huge_number"}]})",
         "prefab \"huge_number\": " EMBER_SOURCE_DIR "/tests/fixtures/prefabs/huge_number.json: line 3, "
         "column 18: number -1e400 is too large (position[1])"},
        {"prefab naming itself in a template field",
         R"({"objects": [{"name": "A", "components": [{"type": "Caller", "spawn": {"prefab": "self_spawner"}}]}]})",
         "self_spawner.json: Spawner: Caller.spawn: prefab \"self_spawner\" refers to itself"},
        {"prefabs naming each other in template fields", R"({"objects": [{"prefab": "ping"}]})",
         "prefabs refer to each other in a cycle: \"pong\" -> \"ping\" -> \"pong\""},
    };
    // The cases share one world, so anything a failed load left behind would also show in the
    // cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Load(c.text, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The error has to stay on one line even where it carries the message of a nested prefab
        // or of the JSON parser.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // Several texts hold a sound object before or around the bad one; a load that fails must
        // not leave that part in the world.
        EXPECT_TRUE(world.Roots().empty());
    }
}

// Nesting is checked before it can exhaust the loader's stack (copying or printing a value
// recurses as deep as the value goes).
TEST_F(SceneLoaderTest, ValuesNestedTooDeeplyAreAnErrorNotACrash) {
    const int depth = 200000;
    std::string objects = R"({"objects": [)";
    // Each round opens an object and a list, so the text is nested about 400000 levels deep, and
    // the loop after it closes them in pairs. The result is well-formed JSON, so depth is the
    // thing to refuse, not syntax.
    for (int i = 0; i < depth; ++i) objects += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) objects += "]}";
    objects += "]}";
    // Here the depth sits inside a single field value rather than in the tree of objects, so a
    // limit on child objects alone would not catch it.
    std::string field = R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": )" +
                        std::string(depth, '[') + std::string(depth, ']') + "}]}]}";
    // Pointers save copying texts that are megabytes long.
    for (const std::string* text : {&objects, &field}) {
        std::string error;
        EXPECT_FALSE(Load(*text, error));
        // The failure message is cut to 200 characters in case the error quotes the whole text.
        EXPECT_NE(error.find("scene.json: values nested deeper than"), std::string::npos)
            << error.substr(0, 200);
        EXPECT_TRUE(world.Roots().empty());
    }
}

TEST_F(SceneLoaderTest, SceneLoadCreatesEverythingBeforeAnyHandlerThenStartsBeforeTheFirstUpdate) {
    std::string error;
    // A refers to B/C, which comes later in the file, so the reference can be resolved only once
    // all objects exist.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a", "buddyRecorder": "B/C", "logUpdates": true}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b"}],
         "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c", "enabled": false}]}]}
    ]})",
                     error))
        << error;
    // Awake and OnEnable in file order, parents before children; a disabled behaviour awakes only.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake"}));
    auto* a = world.Find("A")->GetComponent<Recorder>();
    EXPECT_EQ(a->buddyRecorder->label, "c");  // references were resolved before any handler ran
    // Drops the entries made during the load, so that the list below begins with the first step.
    Journal().clear();
    world.Step(1.0 / 60);
    // Both Starts come before a's first Update. C is disabled and has no Start here, and b adds no
    // Update because its logUpdates is off.
    EXPECT_EQ(std::vector<std::string>(Journal().begin(), Journal().begin() + 3),
              (std::vector<std::string>{"a.Start", "b.Start", "a.Update"}));
}

}  // namespace
