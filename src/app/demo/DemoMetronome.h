#pragma once
#include "platform/reflect/EventList.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// Engine demo: a routine that beats every `interval` seconds and fires its event list.
class DemoMetronome : public Behaviour {
    EMBER_COMPONENT(DemoMetronome)
  public:
    float interval = 1;
    int beats = 5;
    EventList onBeat;
    EventList onDone;

    void Start() override;

  private:
    Routine Beat();
};

}  // namespace ember
