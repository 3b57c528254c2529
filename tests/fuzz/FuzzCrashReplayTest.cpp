#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTargets.h"
#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace {

// Every input a fuzzer ever crashed on is kept under tests/fuzz-crashes/<target>/ and must now be
// handled: an error, never a crash (the sanitizer build checks memory and undefined behaviour too).
TEST(FuzzCrashes, EveryKeptInputIsHandledByItsParser) {
    ember::LogCapture log;  // the inputs are bad on purpose
    const fs::path root = EMBER_SOURCE_DIR "/tests/fuzz-crashes";
    int replayed = 0;
    for (const auto& target : ember::fuzz::Targets()) {
        std::error_code ec;
        for (fs::directory_iterator it(root / target.name, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file() || it->path().filename().string().starts_with(".")) continue;
            SCOPED_TRACE(it->path().string());
            std::ifstream in(it->path(), std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    unsetenv("EMBER_DATA");
    RecordProperty("replayed", replayed);
}

TEST(FuzzCrashes, EveryParserHasATarget) {
    for (const char* name : {"scene", "prefab", "settings", "animator", "sound", "store"})
        EXPECT_NE(ember::fuzz::FindTarget(name), nullptr) << name;
}

}  // namespace
