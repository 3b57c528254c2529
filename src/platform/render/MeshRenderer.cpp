/*
 * Exposes the renderer's fields to reflection, resolves slot colours and keeps the component
 * listed with the world's render system while it is enabled.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(MeshRenderer)
void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) {
    r.Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("castShadows", &MeshRenderer::castShadows);
}

Rgba8 MeshRenderer::SlotColour(int slot) const {
    if (materials.empty()) return {};
    // With two materials, slot -1 reads 0 and slot 5 reads 1. The empty check must come first, or
    // size() - 1 would wrap.
    std::size_t i = std::min(static_cast<std::size_t>(std::max(slot, 0)), materials.size() - 1);
    return materials[i].colour;
}

void MeshRenderer::OnEnable() {
    gameObject().world().System<RenderSystem>().Add(*this);
}
void MeshRenderer::OnDisable() {
    if (auto* system = gameObject().world().FindSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace ember
