#pragma once

namespace ember {

// Makes the rendering components known to the scene loader: MeshRenderer, Material,
// ParticleEffect, SceneLighting.
void RegisterRenderTypes();

}  // namespace ember
