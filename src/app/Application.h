#pragma once
#include <memory>
#include <string>

#include "app/EconomyReport.h"
#include "app/InputRouter.h"
#include "app/RunOptions.h"
#include "autopilot/Autopilot.h"
#include "platform/input/InputRecording.h"

namespace ember {

class World;

// One run of the game: settings, types, the store and the world, then the headless loop, a
// replayed recording or the window, and the summary at the end.
class Application {
  public:
    explicit Application(RunOptions options);
    ~Application();
    int Run();

  private:
    bool Setup(std::string& error);
    // Installs the save store the options name; false and `error` when the run cannot go on.
    bool OpenStore(std::string& error);
    int RunHeadless();
    int RunReplay();
    // The frame's input goes to the recording (when recording) and then to the game; the
    // report (when reporting) sees the state the frame starts from.
    void Feed(const FrameInput& input);
    int RunWindow();
    bool Done() const;
    void SampleReport();
    void PrintSummary() const;

    RunOptions options_;
    std::unique_ptr<World> world_;
    InputRouter router_;
    InputRecordingWriter recorder_;
    InputRecordingReader replay_;
    std::unique_ptr<EconomyReport> report_;            // only with --report
    std::unique_ptr<emberwood::Autopilot> autopilot_;  // only with --autoplay
    bool progressKept_ = true;                         // false when this run's progress will not outlive it
};

}  // namespace ember
