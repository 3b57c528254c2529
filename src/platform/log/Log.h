#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// The console. Game code logs the exact texts players and tools look for; the console sink
// decorates them with the level, a capture (tests) sees them bare.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Adds a sink; returns an id for RemoveSink. The console sink is on unless muted.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsoleMuted(bool muted);

    // `text` safe to print on one terminal line: control characters, DEL and bytes that are not
    // UTF-8 become \xNN (a newline \n, a tab \t); valid UTF-8 stays as it is. Error lines that
    // quote file contents or names go through it, and so does everything the console prints.
    static std::string Printable(std::string_view text);
};

// Collects every line written while it lives, and (by default) keeps them off the console.
class LogCapture {
  public:
    explicit LogCapture(bool muteConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Texts(LogLevel level) const;
    int Count(std::string_view text) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    int sinkId_ = -1;
    bool mutedConsole_ = false;
};

}  // namespace ember
