#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/UiGeometry.h"

namespace ember {

// A frame sorted into what the GPU draws: one instance range per mesh (opaque, then
// see-through), shadow casters first in each opaque range, and flat vertex lists for
// particles, UI and lines. Built by FrameBatcher, consumed by Renderer.
struct FrameBatches {
    struct MeshInstance {
        Mat4 model;
        Rgba8 colour;
        Rgba8 detailColour;
    };

    struct MeshBatch {
        PrimitiveMesh mesh;
        bool transparent;
        int first;  // into instances
        int count;
        int casters;     // the first `casters` instances of the range cast shadows
        int shadowOnly;  // of which the first `shadowOnly` lie outside the view: no main pass
    };

    struct Particle {
        Vec3 position;
        float size;
        Rgba8 colour;
    };

    struct LineVertex {
        Vec3 position;
        Rgba8 colour;
    };

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> meshBatches;
    std::vector<Particle> particles;  // far to near
    std::vector<UiVertex> worldUi;
    std::vector<UiVertex> screenUi;
    std::vector<LineVertex> lines;

    // Draw calls this frame costs: shadow casters, sky, one per batch, particles, lines, UI.
    int DrawCalls() const {
        int calls = 1 + static_cast<int>(meshBatches.size());
        for (const auto& b : meshBatches) calls += b.casters > 0 ? 1 : 0;
        calls += particles.empty() ? 0 : 1;
        calls += lines.empty() ? 0 : 1;
        calls += worldUi.empty() ? 0 : 1;
        calls += screenUi.empty() ? 0 : 1;
        return calls;
    }

    void Clear() {
        instances.clear();
        meshBatches.clear();
        particles.clear();
        worldUi.clear();
        screenUi.clear();
        lines.clear();
    }
};

}  // namespace ember
