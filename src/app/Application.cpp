/*
 * Carries one game from its options to an exit code. Run rejects contradictory options, calls
 * Setup, then enters the replay, headless or window loop; they share Done as the stop test and
 * Feed as the path of input. Setup has to succeed first, because the loops use the world, router
 * and store it prepares. Afterwards Run closes the recording, writes the report and prints the
 * summary. The code is 0 for success, 1 for a failed start, scene load or output file, and 2 for
 * options that cannot be used.
 */
#include "app/Application.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/TypeCatalog.h"
#ifdef EMBER_HAS_WINDOW
#include "app/WindowFrontEnd.h"
#endif
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/report/RunCounters.h"
#include "platform/report/RunSummary.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneFiles.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

namespace ember {

namespace {
// Headless frames advance by this constant and not by the wall clock.
constexpr double kHeadlessStep = 1.0 / 60.0;
// The screen the autopilot plays on when there is no window: the window's portrait default.
constexpr int kHeadlessScreenWidth = 540;
constexpr int kHeadlessScreenHeight = 960;
}  // namespace

Application::Application(RunOptions options) : options_(std::move(options)) {}

// Defined here, where World is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
Application::~Application() = default;

// On false, error holds a message for Run to print, or is empty when the log already has the
// reason.
bool Application::Setup(std::string& error) {
    RegisterAllTypes();
    if (!options_.replay.empty()) {
        // The recording says how its run started; the command line may still cut it short.
        if (!replay_.Open(options_.replay, error)) return false;
        const RecordingHeader& h = replay_.Header();
        // The recording's header overrides --seed, --scene, --time-scale and --stick.
        options_.seed = h.seed;
        options_.sceneIndex = h.sceneIndex;
        options_.sceneFile = h.sceneFile;
        options_.timeScale = h.timeScale;
        options_.stick = h.stick;
        // A recording replays from an empty save, as it was made, unless a save is named: then
        // it plays on that one (kill runs replay walks on a real save file).
        options_.fresh = options_.savePath.empty();
        options_.headless = true;
    }
    // Built after the replay block, so that a recorded stick is the one used.
    router_ = InputRouter(options_.stick);
    if (options_.autoplay) autopilot_ = std::make_unique<emberwood::Autopilot>();
    RunCounters::Reset();
    if (!options_.reportDir.empty()) report_ = std::make_unique<EconomyReport>();
    auto settings = Settings::Load(DataPath("settings.json"), error);
    if (!settings) return false;
    Settings::SetActive(*settings);

    // The store first: the analytics log is written beside it.
    if (!OpenStore(error)) return false;
    Analytics::Reset();

    AudioSystem::SetAudible(!options_.headless);
    world_ = std::make_unique<World>(options_.seed);
    // The clock is set up before the scene loads, so nothing that runs during loading sees other
    // timing.
    world_->clock().fixedDeltaTime = settings->fixedDeltaTime;
    world_->clock().maximumDeltaTime = settings->maximumDeltaTime;
    world_->clock().timeScale = options_.timeScale;
    // --scene FILE stands in for the first scene of the list.
    std::vector<std::string> scenes = SceneFiles::SettingsScenes();
    const std::string& sceneFile = options_.sceneFile;
    if (!sceneFile.empty()) {
        // An empty list grows to one entry so that scenes[0] exists; a longer list keeps its
        // length and its later scenes.
        scenes.resize(std::max<std::size_t>(1, scenes.size()));
        scenes[0] = sceneFile;
    }
    SceneFiles::Attach(*world_, std::move(scenes));
    // Without a scene number this is 0, the slot a scene file was just put in.
    int index = options_.sceneIndex.value_or(0);
    if (sceneFile.empty() && (index < 0 || index >= world_->sceneCount())) {
        error = "--scene " + std::to_string(index) + ": the scene list has " +
                std::to_string(world_->sceneCount()) + " scenes";
        return false;
    }
    if (!world_->LoadSceneNow(index)) {
        error.clear();  // the loader has logged where the scene is wrong
        return false;
    }
    // Opened last, so a start that fails earlier creates no recording. The header stores the
    // values that Setup reads back on replay.
    if (!options_.record.empty()) {
        RecordingHeader header;
        header.seed = options_.seed;
        header.sceneIndex = index;
        header.sceneFile = options_.sceneFile;
        header.timeScale = options_.timeScale;
        header.stick = options_.stick;
        if (!recorder_.Open(options_.record, header, error)) return false;
    }
    return true;
}

void Application::Feed(const FrameInput& input) {
    SampleReport();
    recorder_.Write(input);
    router_.Apply(*world_, input);
}

bool Application::OpenStore(std::string& error) {
    const bool asked = !options_.savePath.empty();
    // fresh comes before a named path, and a named path before the default. Setup has derived
    // fresh from savePath for a replay, so a replay without --save never reaches the default file.
    std::string savePath = options_.fresh ? ":memory:"
                           : asked        ? options_.savePath
                                          : PersistentStore::DefaultPath();
    // The store of an earlier run in this process lets go of its file first.
    PersistentStore::SetActive(nullptr);
    auto store = std::make_unique<PersistentStore>(savePath, PersistentStore::Reporting::Quiet);
    switch (store->state()) {
        // A store in use ends the run even at the default path, unlike an unusable one, which
        // falls back to memory there.
        case PersistentStore::State::InUse:
            error = "save file \"" + savePath + "\" is in use: " + store->Problem() +
                    " (close it, or play with --save PATH or --fresh)";
            return false;
        case PersistentStore::State::Unusable:
            // A save named on the command line is used or nothing is; only the default location
            // falls back to a run kept in memory.
            if (asked) {
                error = "cannot open save file \"" + savePath + "\": " + store->Problem();
                return false;
            }
            Log::Error("Cannot open save file \"" + savePath + "\" (" + store->Problem() +
                       "); progress of this run is kept in memory only");
            break;
        default:
            break;
    }
    // A fresh run counts as kept, since nobody expects it to be saved; the window's notice is for
    // progress lost unasked.
    progressKept_ = options_.fresh || store->KeepsProgress();
    PersistentStore::SetActive(std::move(store));
    return true;
}

bool Application::Done() const {
    const Clock& c = world_->clock();
    if (world_->quitRequested || world_->sceneLoadFailed()) return true;
    // A frame limit of 0 is met at once, so no frame is stepped.
    if (options_.frames) return c.frameCount >= *options_.frames;
    // The 1e-9 absorbs rounding in the summed time: 60 steps of 1/60 may add up to just under 1,
    // which would otherwise cost an extra frame.
    if (options_.seconds) return c.time + 1e-9 >= *options_.seconds;
    return false;
}

int Application::Run() {
    if (!options_.record.empty() && !options_.replay.empty()) {
        std::fprintf(stderr, "emberwood: --record and --replay cannot be used together\n");
        return 2;
    }
    if (options_.autoplay && !options_.replay.empty()) {
        std::fprintf(stderr, "emberwood: --autoplay and --replay cannot be used together\n");
        return 2;
    }
    // Without a window to close, a limit is what ends the loop. A replay is exempt because it
    // stops where its recording does.
    if (options_.headless && options_.replay.empty() && !options_.frames && !options_.seconds) {
        std::fprintf(stderr, "emberwood: a headless run needs --frames N or --seconds S\n");
        return 2;
    }
    std::string error;
    if (!Setup(error)) {
        if (!error.empty()) std::fprintf(stderr, "emberwood: %s\n", Log::Printable(error).c_str());
        return 1;
    }
    // Setup turns headless on for a replay, so replay has to be tested first or RunHeadless would
    // take the run.
    int code = !options_.replay.empty() ? RunReplay() : options_.headless ? RunHeadless() : RunWindow();
    if (world_->sceneLoadFailed()) code = 1;
    if (!recorder_.Close(error)) {
        std::fprintf(stderr, "emberwood: %s\n", error.c_str());
        code = 1;
    }
    if (report_) {
        // Feed samples only before a step, so the state after the last one needs this extra
        // sample.
        SampleReport();
        if (!report_->Write(options_.reportDir, error)) {
            std::fprintf(stderr, "emberwood: %s\n", error.c_str());
            code = 1;
        }
    }
    if (options_.summary) PrintSummary();
    return code;
}

int Application::RunHeadless() {
    if (options_.seconds && options_.timeScale <= 0) {
        std::fprintf(stderr,
                     "emberwood: --seconds counts game time, which does not pass at --time-scale 0\n");
        return 2;
    }
    FrameInput input;
    input.delta = kHeadlessStep;
    if (autopilot_) {
        input.windowWidth = kHeadlessScreenWidth;
        input.windowHeight = kHeadlessScreenHeight;
    }
    while (!Done()) {
        // The same FrameInput is reused, so last frame's events would be fed again if they were
        // not cleared.
        input.events.clear();
        if (autopilot_) autopilot_->Play(*world_, input);
        Feed(input);
        world_->Step(input.delta);
    }
    return 0;
}

// Each recorded frame brings its own delta, which is stepped as it stands. The run ends with the
// recording or when Done says so, whichever comes first.
int Application::RunReplay() {
    while (!Done()) {
        const FrameInput* input = replay_.Next();
        if (!input) break;
        Feed(*input);
        world_->Step(input->delta);
    }
    return 0;
}

int Application::RunWindow() {
#ifdef EMBER_HAS_WINDOW
    // Unlike the other two loops, this callback only feeds input and does not step the world
    // itself.
    WindowFrontEnd front(*world_, options_, [this](const FrameInput& input) {
        if (!autopilot_) return Feed(input);
        FrameInput played = input;  // the autopilot's touches join the window's
        autopilot_->Play(*world_, played);
        Feed(played);
    });
    if (!progressKept_) front.ShowNotice("Progress is not being saved");
    return front.Run([this] { return Done(); });
#else
    std::fprintf(stderr, "emberwood: this build has no window front end; run with --headless\n");
    return 2;
#endif
}

void Application::SampleReport() {
    if (!report_) return;
    nlohmann::json summary;
    RunSummary::Fill(summary);
    report_->Sample(summary, world_->clock().time);
}

void Application::PrintSummary() const {
    Log::Flush();  // the run's own lines come before its summary
    const Clock& c = world_->clock();
    // Seconds are rounded to milliseconds, so 1.23456 is printed as 1.235.
    nlohmann::json j = {{"frames", c.frameCount},
                        {"seconds", std::round(c.time * 1000.0) / 1000.0},
                        {"scene", world_->activeSceneIndex()},
                        {"stateHash", world_->StateHash()}};
    // Registered providers, such as the hunt's, add their own keys to this object.
    RunSummary::Fill(j);
    std::printf("%s\n", j.dump().c_str());
}

}  // namespace ember
