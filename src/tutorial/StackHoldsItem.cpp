/*
 * Tells whether a Stacker's collector has any child objects, which is how a carried item shows up.
 */
#include "tutorial/StackHoldsItem.h"

#include "carrying/Stacker.h"
#include "platform/log/Log.h"

namespace emberwood {

bool StackHoldsItem(const ember::GameObject& object, const std::string& gateName, bool& reported) {
    const Stacker* stacker = object.GetComponent<Stacker>();
    const ember::GameObject* collector = stacker ? stacker->collector.Get() : nullptr;
    if (!collector) {
        if (!reported)
            ember::Log::Error(gateName + " " + object.Path() +
                              (stacker ? ": the Stacker has no collector" : ": no Stacker on this object") +
                              "; the step is never done");
        // The caller owns this flag and must keep it between calls, or a misplaced gate would log
        // its error at each check.
        reported = true;
        return false;
    }
    return collector->transform().childCount() > 0;
}

}  // namespace emberwood
