/*
 * Checks analytics at two levels: the sink that writes each call as a JSON line, and the Analytics
 * front that passes calls to a publisher and a design back end. File tests read the result back
 * through Lines and ParsedLines, so they judge what is on disk. Tests that go through Analytics
 * change state shared by the whole process, so they finish with Reset to keep their back ends out
 * of later tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsRecorder.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/log/Log.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;
using nlohmann::json;

namespace {

// A newline at the end of the file adds no empty entry, so the size equals the number of lines
// written.
std::vector<std::string> Lines(const std::string& path) {
    std::istringstream in(TempDir::Read(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every line parsed; a line that is not JSON fails the test.
std::vector<json> ParsedLines(const std::string& path) {
    std::vector<json> out;
    for (const std::string& line : Lines(path)) {
        // With exceptions turned off, bad text gives a discarded value. It is reported and still
        // added, which keeps indices in step with Lines.
        json j = json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        out.push_back(j);
    }
    return out;
}

}  // namespace

TEST(JsonLinesAnalytics, WritesOneValidJsonLinePerCallWithTextEscaped) {
    TempDir dir;
    std::string path = dir.File("analytics.jsonl");
    const std::string tricky = "say \"hi\" \\ back\nslash\ttab\x01 ünï 🍖";
    {
        // The sink goes out of scope before the file is read, so the checks do not depend on when
        // it flushes.
        JsonLinesAnalytics sink(path);
        sink.Initialize();
        sink.GameplayStarted();
        sink.TutorialStepStarted(3);
        sink.TutorialStepCompleted();
        sink.DesignEvent("TutorialStepStarted: 3");
        sink.DesignEvent(tricky);
        // Neither byte can occur in UTF-8, and each must become its own U+FFFD for the line to
        // stay valid JSON. The space after \xfe is needed too: the b of "bytes" would otherwise be
        // read as another hex digit.
        sink.DesignEvent("bad \xff\xfe bytes");
    }
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 7u);
    // Looks at the raw text, not the parsed value: an unescaped newline would split this call over
    // two lines.
    EXPECT_NE(lines[5].find(R"(say \"hi\" \\ back\nslash\ttab\u0001)"), std::string::npos) << lines[5];

    auto events = ParsedLines(path);
    ASSERT_EQ(events.size(), 7u);
    struct Expect {
        const char* backEnd;
        const char* event;
    };
    const Expect expected[] = {{"design", "Initialize"},
                               {"publisher", "GameplayStarted"},
                               {"publisher", "TutorialStepStarted"},
                               {"publisher", "TutorialStepCompleted"},
                               {"design", "DesignEvent"},
                               {"design", "DesignEvent"},
                               {"design", "DesignEvent"}};
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(events[i]["backEnd"], expected[i].backEnd);
        EXPECT_EQ(events[i]["event"], expected[i].event);
        EXPECT_TRUE(events[i]["time"].is_string());
        // Only index 2, TutorialStepStarted, has a step; for the others the key is absent, not
        // null.
        EXPECT_EQ(events[i].contains("step"), i == 2);
    }
    EXPECT_EQ(events[2]["step"], 3);
    EXPECT_EQ(events[4]["id"], "TutorialStepStarted: 3");
    EXPECT_EQ(events[5]["id"], tricky);                                // round-trips exactly
    EXPECT_EQ(events[6]["id"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");  // replacement characters
}

TEST(JsonLinesAnalytics, AppendsToTheLinesOfEarlierRuns) {
    TempDir dir;
    std::string path = dir.File("analytics.jsonl");
    // Each temporary sink is destroyed at the end of its statement, so the second one opens the
    // file afresh, as a new run would.
    JsonLinesAnalytics(path).DesignEvent("PlayTimeReached: 1");
    JsonLinesAnalytics(path).DesignEvent("PlayTimeReached: 2");
    auto events = ParsedLines(path);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["id"], "PlayTimeReached: 1");
    EXPECT_EQ(events[1]["id"], "PlayTimeReached: 2");
}

TEST(JsonLinesAnalytics, UnwritableFileIsReportedOnceAndTheGameGoesOn) {
    TempDir dir;
    // A plain file stands where the path needs a folder, so opening fails whatever permissions the
    // user has.
    TempDir::Write(dir.Path() / "a-file", "x");
    std::string path = (dir.Path() / "a-file" / "analytics.jsonl").string();
    LogCapture log;
    JsonLinesAnalytics sink(path);
    sink.GameplayStarted();
    sink.DesignEvent("GameplayStarted");
    sink.DesignEvent("LevelReached: 1");
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(path));
}

TEST(Analytics, DefaultBackEndsWriteOneFileBesideTheSaveFile) {
    TempDir dir;
    std::string savePath = (dir.Path() / "profile" / "save.sqlite3").string();
    // The temporary store goes in before Reset, so that back ends made afterwards take their
    // folder from it.
    auto previousStore = PersistentStore::SetActive(std::make_unique<PersistentStore>(savePath));
    Analytics::Reset();

    Analytics::Publisher().GameplayStarted();
    Analytics::Design().DesignEvent("GameplayStarted");

    // Drops the default back ends before the old store returns and the file is read.
    Analytics::Reset();
    PersistentStore::SetActive(std::move(previousStore));
    auto events = ParsedLines((dir.Path() / "profile" / "analytics.jsonl").string());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "GameplayStarted");
    EXPECT_EQ(events[1]["id"], "GameplayStarted");
}

TEST(Analytics, RecorderKeepsCallOrderAcrossBothBackEnds) {
    auto recorder = std::make_shared<AnalyticsRecorder>();
    // One recorder plays both parts, so a single list holds the order between them; two recorders
    // could not show it.
    Analytics::Install(recorder, recorder);
    Analytics::Publisher().TutorialStepStarted(4);
    Analytics::Design().DesignEvent("TutorialStepStarted: 4");
    Analytics::Publisher().TutorialStepCompleted();
    Analytics::Design().DesignEvent("TutorialStepCompleted: 4");
    // The local shared_ptr keeps the recorder and its events alive after Analytics lets go of it.
    Analytics::Reset();

    using B = AnalyticsBackEnd;
    const std::vector<AnalyticsEvent> expected = {
        {B::Publisher, "TutorialStepStarted", 4, ""},
        {B::Design, "DesignEvent", std::nullopt, "TutorialStepStarted: 4"},
        {B::Publisher, "TutorialStepCompleted", std::nullopt, ""},
        {B::Design, "DesignEvent", std::nullopt, "TutorialStepCompleted: 4"},
    };
    EXPECT_EQ(recorder->Events(), expected);
    EXPECT_EQ(recorder->DesignEventIds(),
              (std::vector<std::string>{"TutorialStepStarted: 4", "TutorialStepCompleted: 4"}));
    recorder->Clear();
    EXPECT_TRUE(recorder->Events().empty());
}
