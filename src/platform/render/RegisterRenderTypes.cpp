/*
 * Calls StaticType on each type for its registering effect and ignores the results; scenes that
 * name these types need this first.
 */
#include "platform/render/RegisterRenderTypes.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SceneLighting.h"

namespace ember {

void RegisterRenderTypes() {
    Material::StaticType();
    MeshRenderer::StaticType();
    ParticleEffect::StaticType();
    SceneLighting::StaticType();
}

}  // namespace ember
