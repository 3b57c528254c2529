/*
 * Checks how JSON text errors are reported: a number beyond the range of a double gives file,
 * line, column and field path, and bytes that cannot be printed are escaped. JsonText::Parse is
 * tried directly first, then through the readers for settings, animators and sounds. The last test
 * covers Log::Printable, which makes text fit for a single line.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TempDir.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/audio/ClipSynth.h"
#include "platform/log/Log.h"
#include "platform/sceneio/JsonText.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

namespace {

// True when every byte is printable ASCII: what an error line may show of a file.
bool PrintableAscii(const std::string& s) {
    // The upper bound shuts out DEL and every byte of a multi-byte UTF-8 character, so this is
    // stricter than Log::Printable, which keeps valid UTF-8.
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

TEST(JsonText, NumbersNoDoubleCanHoldAreLocatedErrors) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"alone", "1e400", "t.json: line 1, column 1: number 1e400 is too large"},
        {"negative, in an object", R"({"a": {"b": -1E+400}})",
         "t.json: line 1, column 13: number -1E+400 is too large (a.b)"},
        {"in a list on a later line", "// comment\n{\"a\": [1,\n  1e999]}",
         "t.json: line 3, column 3: number 1e999 is too large (a[1])"},
        {"in a list of lists", R"([[0], [0, 1, 2e308]])",
         "t.json: line 1, column 14: number 2e308 is too large ([1][2])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json out;
        std::string error;
        EXPECT_FALSE(JsonText::Parse(c.text, "t.json", out, error));
        EXPECT_EQ(error, c.expected);
        // A failed parse must not hand back the part read before the bad number.
        EXPECT_TRUE(out.is_null());
    }
    nlohmann::json out;
    std::string error;
    // The edges that are still accepted: the largest finite double, and a number so small that it
    // underflows, which loses its value but does not overflow.
    EXPECT_TRUE(JsonText::Parse("[1.7976931348623157e308, 1e-400]", "t.json", out, error)) << error;
}

// Settings, animators and sounds read their JSON the same way: no exception escapes, and the
// error names the file and the field.
TEST(JsonText, EveryDataFileKindReportsAnOverflowingNumber) {
    TempDir dir;
    std::string settingsFile = dir.File("settings.json");
    TempDir::Write(settingsFile, R"({"fixedDeltaTime": 1e400})");
    std::string animatorFile = dir.File("hunter.json");
    TempDir::Write(animatorFile, R"({"states": [{"name": "Idle", "speed": 1e400}]})");

    std::string error;
    EXPECT_FALSE(Settings::Load(settingsFile, error));
    EXPECT_EQ(error, settingsFile + ": line 1, column 20: number 1e400 is too large (fixedDeltaTime)");
    EXPECT_EQ(AnimatorControllerLoader::LoadFile(animatorFile, error), nullptr);
    EXPECT_EQ(error, animatorFile + ": line 1, column 39: number 1e400 is too large (states[0].speed)");
    // Sounds can be read from text as well; the last argument is the file name that the error
    // shows.
    auto sound = ClipSynth::FromText(R"({"layers": [{"type": "tone", "freq": 1e400}]})", "bad", "bad.json");
    EXPECT_FALSE(sound);
    EXPECT_EQ(sound.error, "bad.json: line 1, column 38: number 1e400 is too large (layers[0].freq)");
}

TEST(JsonText, ABinaryFileGivesAPrintableErrorLine) {
    std::string error;
    EXPECT_FALSE(Settings::Load(EMBER_SOURCE_DIR "/tests/fixtures/binary.json", error));
    EXPECT_NE(error.find("binary.json: malformed JSON: parse error at line 1"), std::string::npos) << error;
    EXPECT_TRUE(PrintableAscii(error)) << error;
    // Looks for the four characters backslash, x, f, f, not for the byte itself.
    EXPECT_NE(error.find("\\xff"), std::string::npos) << error;
}

TEST(Log, PrintableEscapesControlBytesAndBrokenUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The third text needs its length of 23 spelled out, because a string built from a plain
    // literal would end at the embedded nul. Valid UTF-8 passes unchanged, while a lone byte, a
    // cut sequence, an overlong form and an encoded surrogate are escaped byte by byte.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"two\nlines\tand a tab", "two\\nlines\\tand a tab"},
        {std::string("nul\0bell\a esc\x1b[31m del\x7f", 23), "nul\\x00bell\\x07 esc\\x1b[31m del\\x7f"},
        {"Grüße, 肉 🍖", "Grüße, 肉 🍖"},
        {"\xff\xfe lone bytes", "\\xff\\xfe lone bytes"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Printable(c.text), c.shown);
}

}  // namespace
