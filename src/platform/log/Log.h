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
//
// Info lines reach stdout in one write at the end of each frame (World::Step flushes), before
// any warning or error (which go out at once, on stderr), when the buffer fills, and at exit.
// Sinks hear every line the moment it is written.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Writes out the info lines held back so far.
    static void Flush();
    // A crash or a kill still prints the lines held back (the program calls this once).
    static void FlushOnFatalSignals();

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

// The game's answer to a missing reference or a value out of range: when `condition` holds,
// logs `message` at the given level and leaves the function, returning what follows the
// message (nothing in a void function).
//
//     EMBER_ERROR_IF(!pile, "Stacker " + name + ": no collector to lay out");
//     EMBER_WARN_IF(index < 0, "Cooking: no slot " + std::to_string(index), nullptr);
#define EMBER_LOG_IF(level, condition, message, ...)                \
    do {                                                            \
        if (condition) {                                            \
            ::ember::Log::Write(::ember::LogLevel::level, message); \
            return __VA_ARGS__;                                     \
        }                                                           \
    } while (false)
#define EMBER_ERROR_IF(condition, message, ...) EMBER_LOG_IF(Error, condition, message, __VA_ARGS__)
#define EMBER_WARN_IF(condition, message, ...) EMBER_LOG_IF(Warning, condition, message, __VA_ARGS__)
