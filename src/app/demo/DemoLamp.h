#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// Engine demo: lights up when told to, waits until it is asked to dim, and counts its flashes.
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
