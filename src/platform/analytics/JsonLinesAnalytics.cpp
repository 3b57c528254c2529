/*
 * Turns each event into a line of JSON and appends it to a file opened on the first event, so a
 * run without events creates nothing. The first failure to open is final: it is logged, and later
 * events return at once.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/Log.h"

namespace ember {

namespace fs = std::filesystem;

namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so both parts describe one moment; 250 ms
    // past the second prints as .250Z.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(millis));
    return buf;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string path) : path_(std::move(path)) {}

std::string JsonLinesAnalytics::PathBeside(std::string_view savePath) {
    return (fs::path(savePath).parent_path() / "analytics.jsonl").string();
}

void JsonLinesAnalytics::Record(const AnalyticsEvent& event) {
    if (failed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        fs::path file(path_);
        // A bare file name has no folder to create. A failure here does not throw; the open below
        // decides, and the reason is added to its message.
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        out_.open(file, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            Log::Error("Cannot open analytics file \"" + path_ + "\"" +
                       (ec ? " (" + ec.message() + ")" : std::string()) + "; analytics events are dropped");
            return;
        }
    }

    // The ordered type keeps keys in the order they are added, so time comes last.
    nlohmann::ordered_json line;
    line["backEnd"] = event.backEnd == AnalyticsBackEnd::Publisher ? "publisher" : "design";
    line["event"] = event.name;
    if (event.step) line["step"] = *event.step;
    if (event.name == "DesignEvent") line["id"] = event.id;
    line["time"] = UtcNow();
    // An id that is not valid UTF-8 gets replacement characters instead of an exception.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

}  // namespace ember
