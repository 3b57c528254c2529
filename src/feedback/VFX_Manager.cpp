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

const VFX_Manager::VFX* VFX_Manager::Find(const std::string& vfxName) const {
    for (const VFX& effect : VFX_Effects)
        if (effect.name == vfxName) return &effect;
    return nullptr;
}

ember::GameObject* VFX_Manager::SpawnVfx(const std::string& vfxName, ember::Vec3 spawnPosition) const {
    const VFX* effect = Find(vfxName);
    if (!effect) {
        ember::Log::Warning("Vfx " + vfxName + " Not Found!");
        return nullptr;
    }
    ember::GameObject* original = effect->vfx.Get();
    if (!original) {
        ember::Log::Warning("Vfx not attached on " + effect->name);
        return nullptr;
    }
    return ember::Instantiate(*original, spawnPosition, ember::math::FromEuler(ember::Vec3(0)));
}

ember::GameObject* VFX_Manager::SpawnVfx(const std::string& vfxName, ember::Vec3 spawnPosition,
                                         ember::Vec3 spawnRotation) const {
    const VFX* effect = Find(vfxName);
    if (!effect) {
        ember::Log::Warning("Vfx " + vfxName + " Not Found!");
        return nullptr;
    }
    ember::GameObject* original = effect->vfx.Get();
    if (!original) {
        ember::Log::Warning("Fvx not attached on " + effect->name);
        return nullptr;
    }
    return ember::Instantiate(*original, spawnPosition, ember::math::FromEuler(spawnRotation));
}

}  // namespace emberwood
