#pragma once
// A behaviour that writes every trigger call it gets into a shared journal as
// "label.Enter(OtherObject)", and can be told to do something from inside a call.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ember::test {

inline std::vector<std::string>& PhysicsJournal() {
    static std::vector<std::string> journal;
    return journal;
}

class PhysicsProbe : public Behaviour {
    EMBER_COMPONENT(PhysicsProbe)
  public:
    std::string label = "probe";
    std::function<void(const char* phase, Collider& other)> onCall;

    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

  private:
    void Note(const char* phase, Collider& other) {
        PhysicsJournal().push_back(label + "." + phase + "(" + other.gameObject().name + ")");
        if (onCall) onCall(phase, other);
    }
};

}  // namespace ember::test
