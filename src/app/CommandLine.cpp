/*
 * Turns the command line into RunOptions and starts the game with them. RunEmberwood calls
 * ParseCommandLine and then prints the usage text, prints the error, or hands the options to
 * Application. Parsing walks the arguments once from left to right, using small strict parsers for
 * numbers, window sizes and stick positions. Flags that exclude each other are compared after the
 * walk, so their order does not matter; the conflicts of --replay with --record and --autoplay are
 * left to Application::Run.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "app/Application.h"
#include "platform/log/Log.h"

namespace ember {

// The limits and defaults in this text are written out by hand, so a change to kMinTimeScale or
// kMaxTimeScale has to be repeated here.
const char* UsageText() {
    return "usage: emberwood [options]\n"
           "  --headless          run without a window on the virtual clock (1/60 s a frame)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --seed N            seed of the game's random generator, 0 to 2^64-1 (default 1)\n"
           "  --save PATH         keep progress in PATH instead of the default save file\n"
           "  --fresh             play from an empty save kept in memory (no file is touched)\n"
           "  --autoplay          let the autopilot play\n"
           "  --scene N|FILE      start in scene N of the scene list, or in a scene file\n"
           "  --time-scale X      run game time X times as fast (0.01 to 100; 0 pauses)\n"
           "  --screenshot FILE   write a PNG of the last frame (window or Xvfb; not with --headless)\n"
           "  --window WxH        open the window W x H pixels (default 540x960, portrait)\n"
           "  --stick H,V         hold the joystick at H,V (each -1..1) for the whole run\n"
           "  --record FILE       record the input of this run\n"
           "  --replay FILE       replay recorded input (on an empty save, or on --save PATH)\n"
           "  --summary           print one JSON line with the game's state when the run ends\n"
           "  --frame-stats       print frames per second, draw calls and launch times (window)\n"
           "  --report DIR        write the run's economy report (JSON, CSV, SVG plot) into DIR\n"
           "  --help              this text\n";
}

namespace {

// Succeeds only if the whole text is one number that fits T: for an int, "12" passes, while "12x",
// " 12", "+12" and an empty text fail. from_chars ignores the locale, so the decimal point is the
// same everywhere. out may have been written even when the result is false, as "12x" stores 12
// first.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

// Held as float like the parsed value, so 0.01 on the command line compares equal to the floor and
// is accepted.
constexpr float kMinTimeScale = 0.01f;
constexpr float kMaxTimeScale = 100;

// A flag's value as an error line may show it.
std::string Shown(const char* value) {
    return Log::Printable(value);
}

// "540x960": two whole numbers of pixels, each from 1 to kMaxWindowSide.
constexpr int kMaxWindowSide = 16384;
// For "540x960" the first parse must stop exactly at the x and the second at the end of the text,
// so "540 x960" and "540x960x2" both fail. width may already be changed when the result is false.
bool ParseWindowSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    const char* end = text + std::strlen(text);
    auto [wEnd, wErr] = std::from_chars(text, x, width);
    auto [hEnd, hErr] = std::from_chars(x + 1, end, height);
    return wErr == std::errc() && wEnd == x && hErr == std::errc() && hEnd == end && x != text &&
           x + 1 != end && width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

// "0.5,-1": two numbers from -1 to 1.
bool ParseStick(const char* text, float& horizontal, float& vertical) {
    const char* comma = std::strchr(text, ',');
    if (!comma) return false;
    const char* end = text + std::strlen(text);
    auto [hEnd, hErr] = std::from_chars(text, comma, horizontal);
    auto [vEnd, vErr] = std::from_chars(comma + 1, end, vertical);
    // from_chars also reads "nan" and "inf"; both fail these range tests.
    return hErr == std::errc() && hEnd == comma && vErr == std::errc() && vEnd == end && horizontal >= -1 &&
           horizontal <= 1 && vertical >= -1 && vertical <= 1;
}

}  // namespace

// Fills o as it goes, so after Help or Error it may hold the flags read so far and should not be
// used. Repeating a flag such as --frames overwrites the earlier value.
ParseResult ParseCommandLine(int argc, const char* const* argv, RunOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Takes the next argument whatever it looks like, so "--save --fresh" names a save file
        // called --fresh. Advancing i here keeps the loop from reading the value as a flag.
        auto value = [&](const char*& out) -> bool {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        // Help ends the walk at once: a mistake further right goes unreported, while one further
        // left has already returned Error.
        if (flag == "--help" || flag == "-h") return ParseResult::Help;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--frames") {
            int n = 0;
            if (!value(v)) return ParseResult::Error;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, got \"" + Shown(v) + "\"";
                return ParseResult::Error;
            }
            o.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            if (!value(v)) return ParseResult::Error;
            // from_chars accepts "inf" and "nan", hence the isfinite test: game time would never
            // reach either limit.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds needs a number of seconds, got \"" + Shown(v) + "\"";
                return ParseResult::Error;
            }
            o.seconds = s;
        } else if (flag == "--seed") {
            if (!value(v)) return ParseResult::Error;
            // The seed is unsigned, so -1 and 2^64 already fail inside ParseNumber and need no
            // range check here.
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number from 0 to " +
                        std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", got \"" + Shown(v) +
                        "\"";
                return ParseResult::Error;
            }
        } else if (flag == "--save") {
            if (!value(v)) return ParseResult::Error;
            o.savePath = v;
        } else if (flag == "--fresh") {
            o.fresh = true;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--scene") {
            if (!value(v)) return ParseResult::Error;
            int n = 0;
            if (*v == '\0') {
                error = "--scene needs a scene number or a scene file, got \"\"";
                return ParseResult::Error;
            }
            // A whole number is an index and other text a file name: "2" is scene 2, "2.json" a
            // file. A file named with digits alone has to be given with a path, such as "./2". The
            // index is checked against the scene list later, in Setup, so -1 gets past this point.
            if (ParseNumber(v, n)) {
                o.sceneIndex = n;
            } else {
                o.sceneFile = v;
            }
        } else if (flag == "--time-scale") {
            float x = 0;
            if (!value(v)) return ParseResult::Error;
            // Each frame runs deltaTime / fixedDeltaTime fixed steps: past the cap a frame never ends.
            // Below the floor game time all but stops, and a run of --seconds would never end; 0
            // pauses the game outright.
            if (!ParseNumber(v, x) || !(x == 0 || (x >= kMinTimeScale && x <= kMaxTimeScale))) {
                error = "--time-scale needs 0 (paused) or a number from 0.01 to " +
                        std::to_string(int(kMaxTimeScale)) + ", got \"" + Shown(v) + "\"";
                return ParseResult::Error;
            }
            o.timeScale = x;
        } else if (flag == "--screenshot") {
            if (!value(v)) return ParseResult::Error;
            o.screenshot = v;
        } else if (flag == "--window") {
            if (!value(v)) return ParseResult::Error;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window needs a size in pixels as WIDTHxHEIGHT (1 to " +
                        std::to_string(kMaxWindowSide) + " each), got \"" + Shown(v) + "\"";
                return ParseResult::Error;
            }
        } else if (flag == "--stick") {
            // Parsed into locals, so o.stick is set only when both numbers are good.
            float h = 0, vertical = 0;
            if (!value(v)) return ParseResult::Error;
            if (!ParseStick(v, h, vertical)) {
                error =
                    "--stick needs the joystick's horizontal and vertical input as H,V (each -1 to 1), got "
                    "\"" +
                    Shown(v) + "\"";
                return ParseResult::Error;
            }
            o.stick = std::make_pair(h, vertical);
        } else if (flag == "--record") {
            if (!value(v)) return ParseResult::Error;
            o.record = v;
        } else if (flag == "--replay") {
            if (!value(v)) return ParseResult::Error;
            o.replay = v;
        } else if (flag == "--report") {
            if (!value(v)) return ParseResult::Error;
            o.reportDir = v;
        } else if (flag == "--summary") {
            o.summary = true;
        } else if (flag == "--frame-stats") {
            o.frameStats = true;
        } else {
            // Stray words without dashes end up here too, since there are no positional arguments.
            error = "unknown flag \"" + Shown(flag.c_str()) + "\" (see --help)";
            return ParseResult::Error;
        }
    }
    // Both are optionals, so a limit of 0 still counts as given.
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot both be given";
        return ParseResult::Error;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs the window; it cannot be given with --headless";
        return ParseResult::Error;
    }
    if (o.headless && o.frameStats) {
        error = "--frame-stats measures the window; it cannot be given with --headless";
        return ParseResult::Error;
    }
    // A parsed size is at least 1, so a width above 0 stands for --window having been given.
    if (o.headless && o.windowWidth > 0) {
        error = "--window and --headless cannot both be given";
        return ParseResult::Error;
    }
    // Only the flags themselves are compared. Setup decides fresh for a replay later, so --replay
    // together with --save is accepted.
    if (o.fresh && !o.savePath.empty()) {
        error = "--save and --fresh cannot both be given";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

// Returns 0 after the help text, 2 for a command line that was refused, and otherwise the code of
// Application::Run.
int RunEmberwood(int argc, char** argv) {
    RunOptions options;
    std::string error;
    switch (ParseCommandLine(argc, argv, options, error)) {
        case ParseResult::Help:
            std::fputs(UsageText(), stdout);
            return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "emberwood: %s\n", error.c_str());  // already printable
            return 2;
        case ParseResult::Run:
            break;
    }
    Log::FlushOnFatalSignals();  // a crash still shows the last frame's lines
    // The Application is a temporary, so its world, recorder and report are destroyed before this
    // function returns.
    return Application(options).Run();
}

}  // namespace ember
