#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/World.h"

using namespace ember;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// Info lines wait for the end of the frame; a warning or error takes what waits with it, in
// order; sinks hear every line the moment it is written.
TEST(LogTest, ConsoleHoldsInfoLinesUntilTheFrameEndsOrAWarningComes) {
    LogCapture capture(false);  // the console stays on
    Log::Flush();
    World world;

    CaptureStdout();
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, "one"}, {LogLevel::Info, "two"}}));
    EXPECT_EQ(GetCapturedStdout(), "");

    CaptureStdout();
    Log::Info("three");
    world.Step(1.0 / 60);
    EXPECT_EQ(GetCapturedStdout(), "one\ntwo\nthree\n");

    CaptureStdout();
    CaptureStderr();
    Log::Info("four");
    Log::Error("broken");
    EXPECT_EQ(GetCapturedStdout(), "four\n");
    EXPECT_EQ(GetCapturedStderr(), "error: broken\n");
    EXPECT_EQ(capture.Lines().size(), 5u);
    EXPECT_EQ(capture.Lines().back(), (LogLine{LogLevel::Error, "broken"}));

    // More than the buffer holds, and one line longer than all of it, all out in order.
    CaptureStdout();
    std::string expected;
    for (int i = 0; i < 10000; ++i) {
        std::string line = "line " + std::to_string(i);
        Log::Info(line);
        expected += line + "\n";
    }
    std::string longLine(100000, 'x');
    Log::Info(longLine);
    Log::Info("after");
    Log::Flush();
    EXPECT_EQ(GetCapturedStdout(), expected + longLine + "\nafter\n");
}

// A sink that removes itself, or adds another, while it hears a line.
TEST(LogTest, SinksMayComeAndGoWhileHearingALine) {
    LogCapture capture;
    std::vector<std::string> heard;
    int self = -1, added = -1;
    self = Log::AddSink([&](const LogLine& l) {
        heard.push_back("self " + l.text);
        Log::RemoveSink(self);
        added = Log::AddSink([&](const LogLine& l2) { heard.push_back("added " + l2.text); });
    });
    Log::Info("a");
    Log::Info("b");
    Log::RemoveSink(added);
    Log::Info("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"self a", "added b"}));
    EXPECT_EQ(capture.Lines().size(), 3u);
}

// Held lines are not lost when the program ends: a normal or an error exit, or a fatal signal
// once the program has asked for that.
TEST(LogExitTest, HeldLinesReachTheConsoleOnTheWayOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's stdout goes where the death test reads: its stderr.
    auto say = [] {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        Log::Info("last words");
    };
    EXPECT_EXIT(
        {
            say();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "last words");
    EXPECT_EXIT(
        {
            say();
            std::exit(1);
        },
        testing::ExitedWithCode(1), "last words");
    EXPECT_EXIT(
        {
            Log::FlushOnFatalSignals();
            say();
            std::raise(SIGTERM);
        },
        testing::KilledBySignal(SIGTERM), "last words");
    EXPECT_EXIT(
        {
            Log::FlushOnFatalSignals();
            say();
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "last words");
}

}  // namespace
