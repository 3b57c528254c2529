/*
 * Turns an effect name and a place into a cloned object. Both public forms pass through Spawn,
 * which finds the record, checks its template and clones it; they differ only in the rotation and
 * in the wording of the missing-template warning.
 */
#include "feedback/VFX_Manager.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace emberwood {

EMBER_DEFINE_TYPE(VFX_Manager)
void VFX_Manager::Reflect(ember::Reflector<VFX_Manager>& r) {
    r.Field("VFX_Effects", &VFX_Manager::VFX_Effects);
}

EMBER_DEFINE_TYPE(VFX_Manager::VFX)
void VFX_Manager::VFX::Reflect(ember::Reflector<VFX>& r) {
    r.Field("name", &VFX::name).Field("vfx", &VFX::vfx);
}

// The pointer leads into VFX_Effects, so it is good only while that list stays unchanged.
const VFX_Manager::VFX* VFX_Manager::Find(const std::string& vfxName) const {
    for (const VFX& effect : VFX_Effects)
        if (effect.name == vfxName) return &effect;
    return nullptr;
}

ember::GameObject* VFX_Manager::SpawnVfx(const std::string& vfxName, ember::Vec3 spawnPosition) const {
    return Spawn(vfxName, spawnPosition, ember::Vec3(0), "Vfx not attached on ");
}

// The rotated form has always reported a missing template with its own spelling.
ember::GameObject* VFX_Manager::SpawnVfx(const std::string& vfxName, ember::Vec3 spawnPosition,
                                         ember::Vec3 spawnRotation) const {
    return Spawn(vfxName, spawnPosition, spawnRotation, "Fvx not attached on ");
}

ember::GameObject* VFX_Manager::Spawn(const std::string& vfxName, ember::Vec3 position,
                                      ember::Vec3 eulerDegrees, const char* missingTemplateWarning) const {
    const VFX* effect = Find(vfxName);
    // The last argument is the value returned when the check fails. This check has to come first,
    // since the next line reads the record.
    EMBER_WARN_IF(!effect, "Vfx " + vfxName + " Not Found!", nullptr);
    ember::GameObject* original = effect->vfx.Get();
    EMBER_WARN_IF(!original, missingTemplateWarning + effect->name, nullptr);
    return ember::Instantiate(*original, position, ember::math::FromEuler(eulerDegrees));
}

}  // namespace emberwood
