#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// Engine demo: flashes and hops when told to, and watches its own count of flashes.
class DemoLamp : public Behaviour {
    EMBER_COMPONENT(DemoLamp)
  public:
    std::string colour = "amber";
    int flashes = 0;

    void Flash();
    void Announce(std::string text);
    void Start() override;

  private:
    Routine WatchFlashes();
};

}  // namespace ember
