#pragma once
#include <functional>
#include <optional>

namespace ember {
class GameObject;
}

namespace emberwood {

// The tutorial as the code below it sees it: which step is due, and completing one. The
// tutorial subsystem (TutorialController, src/tutorial) installs the two functions from its
// Register*Types. Without a tutorial installed, or with none in the scene (the installed
// function returns no value), there is no due step: nothing waits for the tutorial.
class TutorialProgress {
  public:
    using ActiveStep = std::function<std::optional<int>()>;
    using CompleteStep = std::function<void(int index)>;

    using HandLookup = std::function<ember::GameObject*()>;

    static void Install(ActiveStep active, CompleteStep complete);
    // The tutorial's pointing hand, put away by whoever completes the step it points at.
    static void InstallHand(HandLookup hand);
    // The due step, or none.
    static std::optional<int> ActiveTutorialIndex();
    // Completes step `index`; does nothing without a tutorial.
    static void OnCompleteTutorialStep(int index);
    // The pointing hand, or none.
    static ember::GameObject* HandObject();
};

}  // namespace emberwood
