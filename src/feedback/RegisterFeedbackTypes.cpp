/*
 * Calls StaticType on each type of the feedback folder, nested records included. A new reflected
 * type needs its own line here to become known to the scene loader in the same way.
 */
#include "feedback/RegisterFeedbackTypes.h"

#include "feedback/AnimEvents.h"
#include "feedback/AudioManager.h"
#include "feedback/EffectLifetime.h"
#include "feedback/FPSCounter.h"
#include "feedback/HapticManager.h"
#include "feedback/VFX_Manager.h"

namespace emberwood {

void RegisterFeedbackTypes() {
    AudioManager::StaticType();
    AudioManager::Sound::StaticType();
    HapticManager::StaticType();
    HapticManager::Haptic::StaticType();
    VFX_Manager::StaticType();
    VFX_Manager::VFX::StaticType();
    AnimEvents::StaticType();
    EffectLifetime::StaticType();
    FPSCounter::StaticType();
}

}  // namespace emberwood
