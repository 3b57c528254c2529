#include "platform/log/Log.h"

#include <cstdio>
#include <map>

namespace ember {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    int muted = 0;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Info(std::string_view t) {
    Write(LogLevel::Info, t);
}
void Log::Warning(std::string_view t) {
    Write(LogLevel::Warning, t);
}
void Log::Error(std::string_view t) {
    Write(LogLevel::Error, t);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    auto& s = State();
    if (s.muted == 0) {
        switch (level) {
            case LogLevel::Info:
                std::fprintf(stdout, "%s\n", line.text.c_str());
                std::fflush(stdout);
                break;
            case LogLevel::Warning:
                std::fprintf(stderr, "warning: %s\n", line.text.c_str());
                break;
            case LogLevel::Error:
                std::fprintf(stderr, "error: %s\n", line.text.c_str());
                break;
        }
    }
    // Copy: a sink may remove itself.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

void Log::SetConsoleMuted(bool muted) {
    State().muted += muted ? 1 : -1;
}

LogCapture::LogCapture(bool muteConsole) : mutedConsole_(muteConsole) {
    sinkId_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
    if (mutedConsole_) Log::SetConsoleMuted(true);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
    if (mutedConsole_) Log::SetConsoleMuted(false);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_) n += l.text == text;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace ember
