/*
 * Writes one JSON settings file after another into a temporary folder, loads each through
 * Settings::Load, and checks that clocks within range are accepted while the others are refused
 * with a message made of the file's path, the setting's name and what was expected.
 */
#include <gtest/gtest.h>

#include "platform/TempDir.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

namespace {

TEST(Settings, ClocksOutsideTheirRangeAreErrorsNamingTheSetting) {
    struct Case {
        const char* json;
        const char* expected;  // empty: accepted
    };
    // Both ends of a range count as inside it, and the two clocks are checked apart: a maximum of
    // 0.001 passes beside a fixed step of 0.1. The value 1e39 fits a double but is too large for a
    // float, so it is refused even where the message asks just for a positive number.
    const Case cases[] = {
        {R"({"fixedDeltaTime": 0.02, "maximumDeltaTime": 0.3333333})", ""},
        {R"({"fixedDeltaTime": 0.001, "maximumDeltaTime": 1})", ""},
        {R"({"fixedDeltaTime": 0.1, "maximumDeltaTime": 0.001})", ""},
        {R"({"fixedDeltaTime": 1e-9})", "fixedDeltaTime: expected seconds from 0.001 to 0.1"},
        {R"({"fixedDeltaTime": 1e-30})", "fixedDeltaTime: expected seconds from 0.001 to 0.1"},
        {R"({"fixedDeltaTime": 0})", "fixedDeltaTime: expected seconds from 0.001 to 0.1"},
        {R"({"fixedDeltaTime": 0.5})", "fixedDeltaTime: expected seconds from 0.001 to 0.1"},
        {R"({"fixedDeltaTime": "0.02"})", "fixedDeltaTime: expected seconds from 0.001 to 0.1"},
        {R"({"maximumDeltaTime": 1e39})", "maximumDeltaTime: expected seconds from 0.001 to 1"},
        {R"({"maximumDeltaTime": -1})", "maximumDeltaTime: expected seconds from 0.001 to 1"},
        {R"({"cameraBlendSeconds": 1e39})", "cameraBlendSeconds: expected a positive number"},
    };
    TempDir dir;
    std::string path = dir.File("settings.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        TempDir::Write(path, c.json);
        std::string error;
        auto settings = Settings::Load(path, error);
        if (*c.expected == '\0') {
            EXPECT_TRUE(settings) << error;
        } else {
            EXPECT_FALSE(settings);
            EXPECT_EQ(error, path + ": " + c.expected);
        }
    }
}

}  // namespace
