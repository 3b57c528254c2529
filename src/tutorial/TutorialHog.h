#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "tutorial/TutorialWatcher.h"

namespace emberwood {

// The first hog of the tutorial: it drops exactly three pieces of meat, and once it is dead
// step 3 is done and the other animals of the first island come out (whether or not step 3 is
// due yet). Sits on the hog, beside its Animal.
class TutorialHog : public TutorialWatcher {
    EMBER_COMPONENT(TutorialHog)
  public:
    static constexpr int kFirstHogMeat = 3;

    // The other animals of the first island, as its children.
    ember::Ref<ember::GameObject> firstIslandAnimals;

    void Start() override;

  protected:
    int Step() const override { return 3; }
    bool ConditionHolds() const override;
    void AfterPass() override;
};

}  // namespace emberwood
