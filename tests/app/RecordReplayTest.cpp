/*
 * Runs the app headless with recording on, feeds the recorded file back through a second run, and
 * compares the state hash and the summary JSON both runs report. The fixture's Run hands back the
 * exit code, fills the JSON if one is passed, and leaves error output in stderrText, which the
 * bad-recording cases search. The last test leaves the app out and sends frames through the writer
 * and reader alone, so a fault in the file format shows apart from one in the game.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppRunFixture.h"
#include "platform/input/InputRecording.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;

namespace {

class RecordReplay : public ember::test::AppRunFixture {
  protected:
    // Static because the captureless lambda given to ExpectReplaysMatchLiveRuns calls it. The
    // stick (0.6, 0.8) has length 1, a full push on a slant, so both axes are exercised.
    static RunOptions Walk(int frames) {
        RunOptions o;
        o.headless = true;
        o.fresh = true;
        o.seed = 7;
        o.sceneIndex = 1;
        o.frames = frames;
        o.stick = std::make_pair(0.6f, 0.8f);
        return o;
    }
};

// A walk recorded once replays to the same state at every frame count the replay is cut at,
// and the whole replay matches the recorded run.
TEST_F(RecordReplay, AReplayReachesTheRecordedStateFrameForFrame) {
    const std::string file = dir.File("walk.input");
    RunOptions rec = Walk(240);
    rec.record = file;
    nlohmann::json recorded;
    ASSERT_EQ(Run(rec, &recorded), 0) << stderrText;

    // The lambda rebuilds the live run's options for each length, with the same seed and stick as
    // the recording; 240 is its full length, 60 and 150 stop partway.
    ExpectReplaysMatchLiveRuns(file, [](int frames) { return Walk(frames); }, {60, 150, 240});
    nlohmann::json whole;
    // Only the file is named: seed, scene and stick are not repeated here, so a match shows that
    // the recording carries what the replay needs.
    RunOptions rep;
    rep.replay = file;
    ASSERT_EQ(Run(rep, &whole), 0) << stderrText;
    EXPECT_EQ(whole["frames"], 240);
    EXPECT_EQ(whole["stateHash"], recorded["stateHash"]);
    // The walk moved the hunter, so the hash is not equal merely because nothing happened.
    nlohmann::json idle;
    // Same seed, scene and frame count as the recorded walk; the missing stick is the one
    // difference that can change the hash.
    RunOptions still = Walk(240);
    still.stick.reset();
    ASSERT_EQ(Run(still, &idle), 0);
    EXPECT_NE(idle["stateHash"], recorded["stateHash"]);
}

// A replay starts from an empty save unless it is given one: then it plays on that save and keeps
// what it did there, as a kill run needs.
TEST_F(RecordReplay, AReplayGivenASavePlaysOnItAndKeepsWhatItDid) {
    const std::string file = dir.File("east.input");
    RunOptions rec = Walk(600);
    rec.stick = std::make_pair(1.0f, 0.0f);  // along the lane to the east bridge's site
    rec.record = file;
    nlohmann::json fresh;
    ASSERT_EQ(Run(rec, &fresh), 0) << stderrText;
    // The recorded run ends with no money, so the 30 paid in the replay below comes from the save.
    EXPECT_EQ(fresh["money"], 0);

    const std::string save = dir.File("save.sqlite3");
    {
        // The inner scope destroys this store before the replay opens the same file.
        PersistentStore store(save);
        store.SetInt("moneyCount", 30);
        // The camp stands, so the bridge's site is out.
        store.SetInt("CounterSiteconstructionHaveItems", 10);
        store.SetInt("GrillSiteconstructionHaveItems", 10);
    }
    RunOptions rep;
    rep.replay = file;
    rep.savePath = save;
    nlohmann::json onSave;
    ASSERT_EQ(Run(rep, &onSave), 0) << stderrText;
    EXPECT_EQ(onSave["money"], 0);
    // If no site has the name, east stays null, its "paid" is null too, and the check below fails
    // with the list of sites printed.
    nlohmann::json east;
    for (const nlohmann::json& site : onSave["sites"])
        if (site["name"] == "Bridge_East") east = site;
    EXPECT_EQ(east["paid"], 30) << onSave["sites"].dump();
    PersistentStore::SetActive(nullptr);  // the run's store lets go of the file
    PersistentStore store(save);
    // The fallback of -1 differs from both expected values, so a key that was never written fails
    // the check instead of passing as 0.
    EXPECT_EQ(store.GetInt("moneyCount", -1), 0);
    EXPECT_EQ(store.GetInt("Bridge_EastconstructionHaveItems", -1), 30);
}

TEST_F(RecordReplay, ABadRecordingIsOneClearErrorAndExitCodeOne) {
    const std::string good = dir.File("good.input");
    RunOptions rec = Walk(30);
    rec.record = good;
    ASSERT_EQ(Run(rec), 0);
    const std::string text = TempDir::Read(good);
    // Cutting at the last "frame" removes the final frame and the closing "end" line after it.
    const std::string truncated = text.substr(0, text.rfind("frame"));
    std::string otherVersion = text;
    // Replaces the first line up to its newline; the rest stays a valid recording, so the version
    // is the one thing to complain about.
    otherVersion.replace(0, otherVersion.find('\n'), "emberwood-input 7");

    // content is written out as the recording; message is a fragment the error output must
    // contain. The explicit length 28 in the binary row is 18 + 7 + 3 bytes, and its message
    // expects the raw bytes spelled as escapes.
    struct Case {
        const char* name;
        std::string content;
        const char* message;
    } cases[] = {
        {"truncated", truncated, "truncated after frame"},
        {"version", otherVersion, "recorded in format version 7; this build replays version 1"},
        {"not a recording", "hello\n", "not an input recording"},
        {"binary", std::string("emberwood-input 1\nseed 1\n\x01\xff\n", 28),
         "unknown header line \"\\x01\\xff\""},
        {"miscounted", text.substr(0, text.rfind("end")) + "end 31\n",
         "counts 31 frames but the file holds 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".input");
        TempDir::Write(file, c.content);
        RunOptions rep;
        rep.replay = file;
        EXPECT_EQ(Run(rep), 1);
        EXPECT_NE(stderrText.find(c.message), std::string::npos) << stderrText;
        // Exactly one newline means one line of error, with no second message following from the
        // first.
        EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
    }
    RunOptions missing;
    missing.replay = dir.File("none.input");
    EXPECT_EQ(Run(missing), 1);
    EXPECT_NE(stderrText.find("not a readable file"), std::string::npos) << stderrText;
}

TEST(InputRecording, EveryEventKindReadsBackAsWritten) {
    TempDir dir;
    const std::string file = dir.File("all.input");
    RecordingHeader header;
    header.seed = 99;
    // The space in the path catches a reader that would stop at the first blank.
    header.sceneFile = "scenes/my scene.json";
    header.timeScale = 0.5f;
    header.stick = std::make_pair(-0.25f, 1.0f);
    FrameInput frame;
    // The extra 1e-12 is too small for a float to keep at this size, and the exact comparison
    // below fails if the file drops digits of the double.
    frame.delta = 1.0 / 60.0 + 1e-12;
    frame.windowWidth = 540;
    frame.windowHeight = 960;
    auto event = [](InputEventType type) {
        InputEvent e;
        e.type = type;
        return e;
    };
    InputEvent down = event(InputEventType::PointerDown);
    down.pointerId = 2;
    down.touch = true;
    down.position = Vec2(0.1f, 959.999f);
    InputEvent key = event(InputEventType::KeyDown);
    key.key = Key::Escape;
    key.repeat = true;
    InputEvent resize = event(InputEventType::Resize);
    resize.width = 720;
    resize.height = 1280;
    frame.events = {down,
                    event(InputEventType::PointerMove),
                    event(InputEventType::PointerUp),
                    key,
                    event(InputEventType::KeyUp),
                    event(InputEventType::FocusLost),
                    event(InputEventType::FocusGained),
                    resize,
                    event(InputEventType::Quit)};
    InputRecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(file, header, error)) << error;
    writer.Write(frame);
    // A frame without events must still take its place in the file, so the count is 2.
    writer.Write(FrameInput{});
    ASSERT_TRUE(writer.Close(error)) << error;

    InputRecordingReader reader;
    ASSERT_TRUE(reader.Open(file, error)) << error;
    EXPECT_EQ(reader.Header().seed, 99u);
    EXPECT_EQ(reader.Header().sceneFile, "scenes/my scene.json");
    EXPECT_EQ(reader.Header().timeScale, 0.5f);
    EXPECT_EQ(reader.Header().stick, header.stick);
    ASSERT_EQ(reader.FrameCount(), 2);
    const FrameInput* back = reader.Next();
    EXPECT_EQ(back->delta, frame.delta);
    EXPECT_EQ(back->windowWidth, 540);
    ASSERT_EQ(back->events.size(), frame.events.size());
    for (std::size_t i = 0; i < frame.events.size(); ++i) {
        const InputEvent &a = frame.events[i], &b = back->events[i];
        EXPECT_EQ(a.type, b.type) << i;
        EXPECT_EQ(a.pointerId, b.pointerId) << i;
        EXPECT_EQ(a.touch, b.touch) << i;
        EXPECT_EQ(a.position.x, b.position.x) << i;
        EXPECT_EQ(a.position.y, b.position.y) << i;
        // The key is compared only for key events, as the other kinds need not carry one through
        // the file.
        const bool keyEvent = a.type == InputEventType::KeyDown || a.type == InputEventType::KeyUp;
        EXPECT_TRUE(!keyEvent || a.key == b.key) << i;
        EXPECT_EQ(a.repeat, b.repeat) << i;
        EXPECT_EQ(a.width, b.width) << i;
    }
    EXPECT_TRUE(reader.Next()->events.empty());
    // Past the last frame Next gives null, which tells the end apart from an empty frame.
    EXPECT_EQ(reader.Next(), nullptr);
}

}  // namespace
