#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace ember {

// One binding of an event list: call `method` of the `component` on `target`, with an
// optional argument. Bound in the scene data, checked by the loader.
struct EventBinding {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    MethodArg arg;
};

// An ordered list of callbacks, invoked by the behaviour that owns it.
class EventList {
  public:
    std::vector<EventBinding> bindings;

    void Invoke() const;
    // Listeners added by code at run time; they are not part of the scene data.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool Empty() const { return bindings.empty() && listeners_.empty(); }

  private:
    std::vector<std::function<void()>> listeners_;
};

// Calls a reflected method by name on one component: used by event lists, animation events and
// Invoke. Logs a warning and does nothing when the method does not exist.
bool CallMethod(Component& component, const std::string& method, const MethodArg& arg = {});

}  // namespace ember
