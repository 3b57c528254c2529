/*
 * Gives the scene tests a shared journal and a behaviour that writes its label and the name of
 * each handler into it, so a test can compare the order of calls as a list of strings.
 */
#pragma once
// Small behaviours that record what the frame loop does to them.
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"

namespace ember::test {

// One list for the whole test program, so a test that compares it from the start has to clear it
// first.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Behaviour {
    EMBER_COMPONENT(Recorder)
  public:
    std::string label = "r";
    Ref<GameObject> buddy;
    Ref<Recorder> buddyRecorder;
    int updates = 0;

    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    // The counter runs in any case; journal entries for updates are opt-in, which keeps lists of
    // lifecycle calls short.
    void Update() override {
        ++updates;
        if (logUpdates) Journal().push_back(label + ".Update");
    }
    void FixedUpdate() override {
        if (logUpdates) Journal().push_back(label + ".FixedUpdate");
    }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    void Ping() { Journal().push_back(label + ".Ping"); }
    void Say(std::string what) { Journal().push_back(label + ".Say " + what); }
    bool logUpdates = false;
};

}  // namespace ember::test
