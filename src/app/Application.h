#pragma once
#include <memory>
#include <string>

#include "app/RunOptions.h"

namespace ember {

class World;

// One run of the game: settings, types, the store and the world, then the headless loop or the
// window, and the summary at the end.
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
    int RunWindow();
    bool Done() const;
    void PrintSummary() const;

    RunOptions options_;
    std::unique_ptr<World> world_;
    bool progressKept_ = true;  // false when this run's progress will not outlive it
};

}  // namespace ember
