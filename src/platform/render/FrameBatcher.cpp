#include "platform/render/FrameBatcher.h"

#include <algorithm>
#include <numeric>
#include <variant>

#include "platform/log/Log.h"

namespace ember {

namespace {
// Sort key: mesh, then opaque before see-through, then casters before the rest.
constexpr int kKeysPerMesh = 4;
constexpr int kKeyCount = kPrimitiveMeshCount * kKeysPerMesh;

int Key(const RenderFrame::MeshInstance& m) {
    bool transparent = m.colour.a < 255 || m.detailColour.a < 255;
    bool casts = m.castShadows && !transparent;
    return static_cast<int>(m.mesh) * kKeysPerMesh + (transparent ? 2 : 0) + (casts ? 0 : 1);
}

bool ValidMesh(PrimitiveMesh mesh) {
    int i = static_cast<int>(mesh);
    return i >= 0 && i < kPrimitiveMeshCount;
}
}  // namespace

void FrameBatcher::Build(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out) {
    out.Clear();
    BuildMeshes(frame, out);
    BuildParticles(frame, camera, out);
    if (!BuildUi(frame, camera, out)) {
        // Too many glyph sizes at once: start the atlas over with only this frame's glyphs.
        atlas_.Reset();
        if (!BuildUi(frame, camera, out))
            Log::Warning("render: the text of this frame does not fit the glyph atlas");
    }
    out.lines.reserve(frame.lines.size() * 2);
    for (const auto& l : frame.lines) {
        out.lines.push_back({l.from, l.colour});
        out.lines.push_back({l.to, l.colour});
    }
}

void FrameBatcher::BuildMeshes(const RenderFrame& frame, FrameBatches& out) {
    std::array<int, kKeyCount + 1> start{};
    for (const auto& m : frame.meshes)
        if (ValidMesh(m.mesh)) ++start[Key(m) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    out.instances.resize(static_cast<std::size_t>(start[kKeyCount]));
    std::array<int, kKeyCount> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (const auto& m : frame.meshes) {
        if (!ValidMesh(m.mesh)) continue;
        out.instances[static_cast<std::size_t>(next[Key(m)]++)] = {m.model, m.colour, m.detailColour};
    }
    // Opaque batches first (drawn with depth writes), then the see-through ones.
    for (int transparent = 0; transparent < 2; ++transparent) {
        for (int mesh = 0; mesh < kPrimitiveMeshCount; ++mesh) {
            int k = mesh * kKeysPerMesh + transparent * 2;
            int casters = start[k + 1] - start[k];
            int count = start[k + 2] - start[k];
            if (count == 0) continue;
            out.meshBatches.push_back({static_cast<PrimitiveMesh>(mesh), transparent == 1, start[k], count,
                                       transparent ? 0 : casters});
        }
    }
}

void FrameBatcher::BuildParticles(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out) {
    const std::size_t n = frame.particles.size();
    depths_.resize(n);
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        depths_[i] = glm::dot(frame.particles[i].position - camera.Position(), camera.Forward());
        order_[i] = static_cast<int>(i);
    }
    std::sort(order_.begin(), order_.end(), [this](int a, int b) { return depths_[a] > depths_[b]; });
    out.particles.reserve(n);
    for (int i : order_) {
        const auto& p = frame.particles[static_cast<std::size_t>(i)];
        if (depths_[static_cast<std::size_t>(i)] <= 0.0f || !(p.size > 0) || p.colour.a == 0) continue;
        out.particles.push_back({p.position, p.size, p.colour});
    }
}

bool FrameBatcher::BuildUi(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out) {
    out.worldUi.clear();
    out.screenUi.clear();
    for (const auto& e : frame.worldUi) {
        if (const auto* q = std::get_if<RenderFrame::WorldQuad>(&e)) {
            ui_.AddWorldQuad(*q, camera, out.worldUi);
        } else if (!ui_.AddWorldText(std::get<RenderFrame::WorldText>(e), camera, out.worldUi)) {
            return false;
        }
    }
    for (const auto& e : frame.ui) {
        if (const auto* r = std::get_if<RenderFrame::UiRect>(&e)) {
            ui_.AddRect(*r, out.screenUi);
        } else if (!ui_.AddText(std::get<RenderFrame::UiText>(e), out.screenUi)) {
            return false;
        }
    }
    return true;
}

}  // namespace ember
