#include "platform/log/Log.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <utility>

namespace ember {

namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
    bool removed = false;  // while lines are being handed out: erased once that is done
};

struct LogState {
    std::list<SinkEntry> sinks;  // a list: a sink may add sinks while it is being called
    int nextId = 1;
    int muted = 0;
    int dispatching = 0;
    bool removedWhileDispatching = false;
};
LogState& State() {
    static LogState s;
    return s;
}

// Info lines on their way to stdout. Plain bytes with no destructor, so the buffer outlives
// every way out of the program, and a signal handler can write it out with write(2).
struct ConsoleBuffer {
    char bytes[1 << 16];
    std::size_t size;
    bool exitHookInstalled;
};
ConsoleBuffer console{};

void FlushAtExit() {
    Log::Flush();
}

void Append(std::string_view text) {
    if (!console.exitHookInstalled) {
        console.exitHookInstalled = true;
        std::atexit(FlushAtExit);
    }
    if (console.size + text.size() + 1 > sizeof console.bytes) Log::Flush();
    if (text.size() + 1 > sizeof console.bytes) {  // a line longer than the whole buffer
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return;
    }
    std::memcpy(console.bytes + console.size, text.data(), text.size());
    console.bytes[console.size + text.size()] = '\n';
    console.size += text.size() + 1;
}

constexpr int kFatalSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGINT, SIGSEGV, SIGTERM};
struct sigaction previousActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];

void FlushOnSignal(int signal) {
    const char* p = console.bytes;
    std::size_t left = console.size;
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    console.size = 0;
    // Hand the signal to whoever had it before (the default: end the process, dump core).
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
    raise(signal);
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

namespace {

// Length of the UTF-8 sequence starting at `at`, 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    unsigned char second = byte(at + 1);
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second >= 0xA0) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    return n;
}

bool IsPlainAscii(std::string_view text) {
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F) return false;
    }
    return true;
}

}  // namespace

std::string Log::Printable(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (std::size_t n = c >= 0x80 ? Utf8Length(text, i) : 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++i;
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.muted == 0 && level == LogLevel::Info && IsPlainAscii(text)) {
        Append(text);  // the common line needs no escaping, nor a copy
    } else if (s.muted == 0) {
        std::string shown = Printable(text);
        switch (level) {
            case LogLevel::Info:
                Append(shown);
                break;
            case LogLevel::Warning:
                Flush();  // what came before it, first
                std::fprintf(stderr, "warning: %s\n", shown.c_str());
                break;
            case LogLevel::Error:
                Flush();
                std::fprintf(stderr, "error: %s\n", shown.c_str());
                break;
        }
    }
    if (s.sinks.empty()) return;
    LogLine line{level, std::string(text)};
    // In order of adding. A sink may add sinks (they hear the next line) or remove any (it hears
    // no more).
    ++s.dispatching;
    auto it = s.sinks.begin();
    for (std::size_t n = s.sinks.size(); n > 0; --n, ++it)
        if (!it->removed) it->sink(line);
    if (--s.dispatching == 0 && s.removedWhileDispatching) {
        s.removedWhileDispatching = false;
        s.sinks.remove_if([](const SinkEntry& e) { return e.removed; });
    }
}

void Log::Flush() {
    if (console.size == 0) return;
    std::fwrite(console.bytes, 1, console.size, stdout);
    console.size = 0;
    std::fflush(stdout);
}

void Log::FlushOnFatalSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = FlushOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kFatalSignals[i], &action, &previousActions[i]);
    }
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->id != id) continue;
        if (s.dispatching > 0) {
            it->removed = true;  // it may be the very sink running now: it must live on
            it->id = 0;
            s.removedWhileDispatching = true;
        } else {
            s.sinks.erase(it);
        }
        return;
    }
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
