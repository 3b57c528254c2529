/*
 * Checks how command-line arguments become a RunOptions or a one-line error, then runs whole
 * headless games to check their exit codes and log messages. The parser tests go through Parse and
 * give each command line its own RunOptions, so no flag carries over from one to the next. The
 * Application tests fill in RunOptions directly and leave the parser out, and a LogCapture made
 * before the run holds what the game logged.
 */
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "platform/log/Log.h"

using namespace ember;

namespace {

// Takes the arguments by value, so adding the program name leaves the caller's table row
// unchanged.
ParseResult Parse(std::vector<const char*> args, RunOptions& o, std::string& error) {
    // The first flag has to sit at index 1, as in main. Unlike main's array this one has no null
    // pointer at its end, so the parser must stop at the count.
    args.insert(args.begin(), "emberwood");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

// Spread over several command lines because some flags exclude each other: --window and
// --screenshot are refused together with --headless.
TEST(CommandLine, ReadsEveryFlag) {
    RunOptions o;
    std::string error;
    // An assert, because seconds and sceneIndex are dereferenced below and may be empty after a
    // failed parse.
    ASSERT_EQ(Parse({"--headless", "--seconds", "2.5", "--seed", "42", "--save", "/tmp/x.sqlite3", "--scene",
                     "3", "--time-scale", "2", "--summary"},
                    o, error),
              ParseResult::Run)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.savePath, "/tmp/x.sqlite3");
    EXPECT_EQ(*o.sceneIndex, 3);
    EXPECT_FLOAT_EQ(o.timeScale, 2);
    EXPECT_TRUE(o.summary);
    // The same flag fills one of two fields: "3" above went to sceneIndex, while text that is not
    // a number goes to sceneFile.
    RunOptions file;
    ASSERT_EQ(Parse({"--scene", "data/scenes/demo.json"}, file, error), ParseResult::Run);
    EXPECT_EQ(file.sceneFile, "data/scenes/demo.json");
    RunOptions window;
    EXPECT_EQ(window.windowWidth, 0) << "the window's own size unless asked";
    ASSERT_EQ(Parse({"--window", "1920x1080", "--screenshot", "land.png"}, window, error), ParseResult::Run)
        << error;
    EXPECT_EQ(window.windowWidth, 1920);
    EXPECT_EQ(window.windowHeight, 1080);
    EXPECT_EQ(window.screenshot, "land.png");
    RunOptions stick;
    EXPECT_FALSE(stick.stick) << "no thumb on the joystick unless asked";
    // The minus sign inside the value must not be read as a new flag, and -1 is still within the
    // range.
    ASSERT_EQ(Parse({"--stick", "0.6,-1"}, stick, error), ParseResult::Run) << error;
    ASSERT_TRUE(stick.stick);
    EXPECT_FLOAT_EQ(stick.stick->first, 0.6f);
    EXPECT_FLOAT_EQ(stick.stick->second, -1.0f);
}

TEST(CommandLine, WrongFlagsGiveOneLineNamingTheFlag) {
    struct Case {
        std::vector<const char*> args;
        // Looked for anywhere in the error, so a row may give just a part of the message.
        const char* expected;
    };
    // Many rows sit just past a limit: 18446744073709551616 is one more than 64 bits hold, and
    // 0.009 is just under 0.01. 1e-45 is tiny but not zero, so it must not pass as paused. "nan"
    // needs its own row because it compares false with both ends of a range. Raw control bytes
    // must come back as visible escapes, so that an error cannot drive the terminal.
    const Case cases[] = {
        {{"--bogus"}, "unknown flag \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, got \"ten\""},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--seconds", "1x"}, "--seconds needs a number of seconds"},
        {{"--seed", "1.5"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"1.5\""},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"-1\""},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--time-scale", "-1"}, "--time-scale needs 0 (paused) or a number from 0.01 to 100"},
        {{"--time-scale", "nan"}, "--time-scale needs 0 (paused) or a number from 0.01 to 100, got \"nan\""},
        {{"--time-scale", "inf"}, "--time-scale needs 0 (paused) or a number from 0.01 to 100"},
        {{"--time-scale", "1e30"}, "--time-scale needs 0 (paused) or a number from 0.01 to 100"},
        {{"--time-scale", "1e-45"},
         "--time-scale needs 0 (paused) or a number from 0.01 to 100, got \"1e-45\""},
        {{"--time-scale", "0.009"}, "--time-scale needs 0 (paused) or a number from 0.01 to 100"},
        {{"--scene", ""}, "--scene needs a scene number or a scene file, got \"\""},
        {{"--headless", "--frames", "1", "--screenshot", "a.png"},
         "--screenshot needs the window; it cannot be given with --headless"},
        {{"--frames", "\x1b[2J\xff"}, "--frames needs a whole number of frames, got \"\\x1b[2J\\xff\""},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds"},
        {{"--frames", "99999999999"}, "--frames needs a whole number of frames"},
        {{"--frames", "1", "--seconds", "1"}, "cannot both be given"},
        {{"--fresh", "--save", "a"}, "--save and --fresh cannot both be given"},
        {{"--window"}, "--window needs a value"},
        {{"--window", "1080"},
         "--window needs a size in pixels as WIDTHxHEIGHT (1 to 16384 each), got \"1080\""},
        {{"--window", "0x960"}, "--window needs a size in pixels"},
        {{"--window", "540x-960"}, "--window needs a size in pixels"},
        {{"--window", "540x960x2"}, "--window needs a size in pixels"},
        {{"--window", "x960"}, "--window needs a size in pixels"},
        {{"--window", "99999x960"}, "--window needs a size in pixels"},
        {{"--headless", "--frames", "1", "--window", "540x960"},
         "--window and --headless cannot both be given"},
        {{"--stick"}, "--stick needs a value"},
        {{"--stick", "1"},
         "--stick needs the joystick's horizontal and vertical input as H,V (each -1 to 1), got \"1\""},
        {{"--stick", "0,1.5"}, "--stick needs the joystick's horizontal and vertical input"},
        {{"--stick", "up,0"}, "--stick needs the joystick's horizontal and vertical input"},
        {{"--stick", "0,1,0"}, "--stick needs the joystick's horizontal and vertical input"},
    };
    for (const Case& c : cases) {
        RunOptions o;
        std::string error;
        // Expectations rather than asserts, so one failing row does not hide the rest.
        EXPECT_EQ(Parse(c.args, o, error), ParseResult::Error) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    RunOptions o;
    std::string error;
    // Help is reported even when a valid flag comes before it.
    EXPECT_EQ(Parse({"--frames", "3", "--help"}, o, error), ParseResult::Help);
    // Both ends of the range are accepted, and so is 0, which lies outside it and means paused.
    for (const char* scale : {"0", "0.01", "100"}) {
        RunOptions ok;
        EXPECT_EQ(Parse({"--time-scale", scale}, ok, error), ParseResult::Run) << scale << ": " << error;
    }
    // The largest seed must arrive exactly; a detour through a double would round it up to 2^64.
    RunOptions biggest;
    ASSERT_EQ(Parse({"--seed", "18446744073709551615"}, biggest, error), ParseResult::Run) << error;
    EXPECT_EQ(biggest.seed, 18446744073709551615u);
}

TEST(Application, BadSceneFileExitsNonZeroWithTheLoaderError) {
    LogCapture log;
    RunOptions o;
    o.headless = true;
    // Bounds the run should the scene load after all.
    o.frames = 5;
    o.fresh = true;
    o.sceneFile = EMBER_SOURCE_DIR "/tests/fixtures/scenes/unknown_type.json";
    EXPECT_EQ(Application(o).Run(), 1);
    auto errors = log.Texts(LogLevel::Error);
    // An assert, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unknown_type.json: Camp/Fire: unknown component type \"Bonfire\""),
              std::string::npos)
        << errors[0];
}

// /dev/zero exists and can be opened but never ends, so it has to be refused by its file type,
// before any attempt to read it whole.
TEST(Application, ASceneThatIsNoFileExitsNonZeroWithOneLineNamingIt) {
    LogCapture log;
    RunOptions o;
    o.headless = true;
    o.frames = 5;
    o.fresh = true;
    o.sceneFile = "/dev/zero";
    EXPECT_EQ(Application(o).Run(), 1);
    // Comparing the whole list also proves that no second error followed.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"/dev/zero: not a regular file"});
}

TEST(Application, DemoSceneRunsHeadlessOnTheVirtualClock) {
    LogCapture log;
    RunOptions o;
    o.headless = true;
    o.seconds = 7;
    o.fresh = true;
    o.sceneFile = EMBER_SOURCE_DIR "/data/scenes/demo.json";
    EXPECT_EQ(Application(o).Run(), 0);
    // Exact counts: a message that is missing or logged twice fails.
    EXPECT_EQ(log.Count("demo: Left has flashed three times"), 1);
    EXPECT_EQ(log.Count("demo: Right says \"that was the last beat\""), 1);
}

}  // namespace
