/*
 * Registers Recorder's fields and methods under the names by which scene texts set them and event
 * bindings call them; updates is not registered.
 */
#include "platform/scene/SceneTestTypes.h"

namespace ember::test {

EMBER_DEFINE_TYPE(Recorder)
void Recorder::Reflect(Reflector<Recorder>& r) {
    r.Field("label", &Recorder::label)
        .Field("buddy", &Recorder::buddy)
        .Field("buddyRecorder", &Recorder::buddyRecorder)
        .Field("logUpdates", &Recorder::logUpdates)
        .Method("Ping", &Recorder::Ping)
        .Method("Say", &Recorder::Say);
}

}  // namespace ember::test
