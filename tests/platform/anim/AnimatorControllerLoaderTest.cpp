/*
 * Checks how animator controller JSON is turned into a controller, and what is reported when it
 * cannot be. Text goes either through Parse, as JSON already read and given a display name, or
 * through LoadFile, which also has to open and read the file. Both return null on a fault and fill
 * the caller's error string, so each test looks at the result and the string together. A last test
 * reads a sound set and checks the values filled in for fields that were left out.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/AnimatorControllerLoader.h"

using namespace ember;

namespace {

// One row of the fault table: a JSON text and the start of the error it must produce. Both are
// string literals, so nothing here owns memory.
struct BadFile {
    const char* json;
    const char* error;
};

// Each faulty set names the file, the field and what is wrong with it.
TEST(AnimatorControllerFiles, FaultsNameTheFileAndTheField) {
    // Keep each text down to a single fault, because a row pins one message. The transition to
    // "Run", for example, carries an exitTime so that "needs conditions or an exit time" cannot be
    // the complaint instead. Indices in the messages count from zero: the second "Idle" is
    // states[1].
    const BadFile cases[] = {
        {R"({})", "sets/a.json: states: missing (a controller needs at least one state)"},
        {R"({"states": []})", "sets/a.json: states: expected a list of at least one state"},
        {R"({"states": [{"name": "Idle", "lop": false}]})", "sets/a.json: states[0].lop: unknown field"},
        {R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})",
         "sets/a.json: states[1].name: state \"Idle\" declared twice"},
        {R"({"states": [{"name": "Idle", "clip": "idle"}]})",
         "sets/a.json: states[0].clip: unknown clip \"idle\""},
        {R"({"states": [{"name": "Idle", "speed": -1}]})",
         "sets/a.json: states[0].speed: must not be negative"},
        {R"({"entry": "Run", "states": [{"name": "Idle"}]})", "sets/a.json: entry: unknown state \"Run\""},
        {R"({"parameters": [{"name": "speed", "type": "double"}], "states": [{"name": "Idle"}]})",
         "sets/a.json: parameters[0].type: unknown type \"double\" (one of: float, int, bool, trigger)"},
        {R"({"parameters": [{"name": "n", "type": "int", "default": 1.5}], "states": [{"name": "Idle"}]})",
         "sets/a.json: parameters[0].default: expected an integer, got a number"},
        {R"({"clips": {"walk": {"tracks": [{"path": "Leg", "property": "rotation", "keys": [[0, [0, 0, 0]], [0, [1, 0, 0]]]}]}},
            "states": [{"name": "Idle"}]})",
         "sets/a.json: clips.walk.tracks[0].keys[1]: times must increase"},
        {R"({"clips": {"walk": {"tracks": [{"path": "Leg", "property": "colour", "keys": [[0, [0, 0, 0]]]}]}},
            "states": [{"name": "Idle"}]})",
         "sets/a.json: clips.walk.tracks[0].property: unknown property \"colour\" (one of: position, "
         "rotation, scale)"},
        {R"({"clips": {"walk": {"tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]}}, "states": [{"name": "Idle"}]})",
         "sets/a.json: clips.walk.tracks[0].keys[0]: expected [time, [x, y, z]]"},
        {R"({"clips": {"walk": {"length": 0.5, "events": [{"time": 0.75, "method": "Step"}]}}, "states": [{"name": "Idle"}]})",
         "sets/a.json: clips.walk.length: shorter than its last key or event"},
        {R"({"clips": {"walk": {"events": [{"time": 0.1, "method": "Step", "arg": [1]}]}}, "states": [{"name": "Idle"}]})",
         "sets/a.json: clips.walk.events[0].arg: expected a bool, number or string, got a list"},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
         "sets/a.json: transitions[0].to: unknown state \"Run\""},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle"}]})",
         "sets/a.json: transitions[0]: needs conditions or an exit time"},
        {R"({"parameters": [{"name": "Walking", "type": "bool"}], "states": [{"name": "Idle"}],
             "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "greater", "threshold": 0}]}]})",
         "sets/a.json: transitions[0].conditions[0].mode: mode \"greater\" does not apply to the bool "
         "\"Walking\""},
        {R"({"parameters": [{"name": "speed", "type": "float"}], "states": [{"name": "Idle"}],
             "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "above", "threshold": 0}]}]})",
         "sets/a.json: transitions[0].conditions[0].mode: unknown mode \"above\""},
        {R"({"parameters": [{"name": "speed", "type": "float"}], "states": [{"name": "Idle"}],
             "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less"}]}]})",
         "sets/a.json: transitions[0].conditions[0].threshold: missing"},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "Jump"}]}]})",
         "sets/a.json: transitions[0].conditions[0].parameter: unknown parameter \"Jump\""},
    };
    // The error string is new for each row, so a message left by the row before cannot make this
    // one pass.
    for (const BadFile& c : cases) {
        std::string error;
        // Every text must be well-formed JSON, since the library's parse throws on bad syntax and
        // the rest of the table would then not run. Syntax faults are tested through LoadFile
        // below.
        auto json = nlohmann::json::parse(c.json);
        EXPECT_EQ(AnimatorControllerLoader::Parse(json, "sets/a.json", error), nullptr) << c.json;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. A message may go on after the expected words, but the file name and field
        // must come first.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

// Two failures that happen before any field is looked at: a path that cannot be opened, and a file
// that opens but holds no JSON. Both messages begin with the path as it was passed in.
TEST(AnimatorControllerFiles, UnreadableAndMalformedFilesSayWhich) {
    std::string error;
    EXPECT_EQ(AnimatorControllerLoader::LoadFile("/nonexistent/hunter.json", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/hunter.json: cannot be read");
    const std::string self =
        std::string(EMBER_SOURCE_DIR) + "/tests/platform/anim/AnimatorControllerLoaderTest.cpp";
    EXPECT_EQ(AnimatorControllerLoader::LoadFile(self, error), nullptr);
    // Only the beginning is compared, as the rest of the message is the JSON library's own
    // wording.
    EXPECT_EQ(error.rfind(self + ": malformed JSON: parse error at line 1, column 1", 0), 0u) << error;
}

// The set leaves out "entry", the clip lengths, "loop" and the condition modes, so the checks
// below read what the loader puts in their place.
TEST(AnimatorControllerFiles, DefaultsAndSharedBindings) {
    std::string error;
    auto c = AnimatorControllerLoader::Parse(nlohmann::json::parse(R"({
        "parameters": [{"name": "Go", "type": "trigger"}],
        "clips": {"a": {"tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [90, 0, 0]]]}]},
                  "b": {"tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]]]},
                                   {"path": "Arm", "property": "position", "keys": [[0, [0, 1, 0]]]}]}},
        "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
                        {"from": "B", "to": "A", "exitTime": 0.5, "hasExitTime": false, "conditions": [{"parameter": "Go"}]}]
    })"),
                                             "x.json", error);
    ASSERT_NE(c, nullptr) << error;
    // With no "entry" given, the first state in the list is the entry: index 0, "A".
    EXPECT_EQ(c->entryState, 0);
    EXPECT_FLOAT_EQ(c->clips[0].length, 0.5f) << "a clip lasts until its last key";
    // The keys of "b" all sit at time 0, so taking the last key as the length would give a clip of
    // zero seconds.
    EXPECT_FLOAT_EQ(c->clips[1].length, 1.0f) << "a clip of one pose lasts a second";
    EXPECT_TRUE(c->states[0].loop);
    // A condition that names just its trigger gets the mode If, with no threshold needed.
    EXPECT_EQ(c->transitions[0].conditions[0].mode, AnimatorController::ConditionMode::If);
    EXPECT_FALSE(c->transitions[1].hasExitTime) << "an explicit hasExitTime wins over a given exitTime";
    // Three tracks name only two different pairs of path and property, Arm rotation and Arm
    // position, hence two bindings. The tracks refer to them by value, so equal numbers mean the
    // same target.
    ASSERT_EQ(c->bindings.size(), 2u) << "two clips turning one arm share one binding";
    EXPECT_EQ(c->clips[0].tracks[0].binding, c->clips[1].tracks[0].binding);
}

}  // namespace
