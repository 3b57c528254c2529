/*
 * Converts a RenderFrame into the flat arrays of FrameBatches. Shapes go through a counting sort:
 * Key gives each a slot by mesh and pass, and BuildMeshes turns the slot counts into instance
 * ranges. Particles are sorted by depth, and lines become vertex pairs. UI text draws on the
 * shared glyph atlas, which can run out of room, so Build may reset the atlas and build the UI a
 * second time. The key, depth and order vectors are members so that their memory is reused.
 */
#include "platform/render/FrameBatcher.h"

#include <algorithm>
#include <numeric>
#include <variant>

#include "platform/log/Log.h"
#include "platform/render/PrimitiveMeshBuilder.h"
#include "platform/render/ViewVolume.h"

namespace ember {

namespace {
// Sort key: mesh, then opaque casters seen only by the sun, opaque casters in view, other opaque
// shapes in view, see-through shapes in view. A shape that reaches no pass has no key (-1).
constexpr int kKeysPerMesh = 4;
constexpr int kKeyCount = kPrimitiveMeshCount * kKeysPerMesh;

// A null view means culling is off, and shadow is then not read. For mesh number 2 the keys are 8
// for shadow only, 9 for a caster in view, 10 for other opaque and 11 for see-through.
int Key(const RenderFrame::MeshInstance& m, const ViewVolume* view, const ViewVolume* shadow) {
    bool transparent = m.colour.a < 255 || m.detailColour.a < 255;
    bool casts = m.castShadows && !transparent;
    bool inView = true, inShadow = casts;
    if (view) {
        const Vec3 centre(m.model[3]);
        // The longest model axis scales the bounding radius, so the sphere still encloses a shape
        // stretched unevenly.
        const float scale = std::max(
            {glm::length(Vec3(m.model[0])), glm::length(Vec3(m.model[1])), glm::length(Vec3(m.model[2]))});
        const float radius = PrimitiveMeshBuilder::BoundingRadius(m.mesh) * scale;
        inView = view->MayShow(centre, radius);
        inShadow = casts && shadow->MayShow(centre, radius);
    }
    const int base = static_cast<int>(m.mesh) * kKeysPerMesh;
    // See-through shapes never cast, so out of view they always end up with -1.
    if (!inView) return inShadow ? base : -1;
    if (transparent) return base + 3;
    return base + (casts ? 1 : 2);
}

// The mesh number indexes the count arrays, so a value outside the enum's range has to be dropped
// before Key is called.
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
    // Each line becomes two consecutive vertices.
    out.lines.reserve(frame.lines.size() * 2);
    for (const auto& l : frame.lines) {
        out.lines.push_back({l.from, l.colour});
        out.lines.push_back({l.to, l.colour});
    }
}

// The matrices stay in force until the next call, so call this before Build whenever the view or
// the sun's box has changed.
void FrameBatcher::CullTo(const Mat4& view, const Mat4& shadow) {
    cull_ = true;
    view_ = view;
    shadow_ = shadow;
}

void FrameBatcher::BuildMeshes(const RenderFrame& frame, FrameBatches& out) {
    const ViewVolume view(view_), shadow(shadow_);
    const ViewVolume* viewed = cull_ ? &view : nullptr;
    keys_.resize(frame.meshes.size());
    // Counts are stored one slot up, so after the partial sum start[k] is the first index of key k
    // and the last entry is the total. Counts 2, 0, 3 become starts 0, 2, 2, 5.
    std::array<int, kKeyCount + 1> start{};
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const auto& m = frame.meshes[i];
        keys_[i] = ValidMesh(m.mesh) ? Key(m, viewed, &shadow) : -1;
        if (keys_[i] >= 0) ++start[static_cast<std::size_t>(keys_[i]) + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    out.instances.resize(static_cast<std::size_t>(start[kKeyCount]));
    // A separate write cursor per key leaves start untouched for the batch ranges below. Shapes
    // with equal keys keep their order in the frame.
    std::array<int, kKeyCount> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        if (keys_[i] < 0) continue;
        const auto& m = frame.meshes[i];
        out.instances[static_cast<std::size_t>(next[static_cast<std::size_t>(keys_[i])]++)] = {
            m.model, m.colour, m.detailColour};
    }
    // Opaque batches first (drawn with depth writes), then the see-through ones.
    for (int mesh = 0; mesh < kPrimitiveMeshCount; ++mesh) {
        const int k = mesh * kKeysPerMesh;
        // The three opaque keys of a mesh lie side by side, so one range covers them. With 2
        // shadow-only, 3 visible casters and 4 others, count is 9, casters 5 and shadowOnly 2.
        const int count = start[k + 3] - start[k];
        if (count == 0) continue;
        out.meshBatches.push_back({static_cast<PrimitiveMesh>(mesh), false, start[k], count,
                                   start[k + 2] - start[k], start[k + 1] - start[k]});
    }
    for (int mesh = 0; mesh < kPrimitiveMeshCount; ++mesh) {
        const int k = mesh * kKeysPerMesh + 3;
        const int count = start[k + 1] - start[k];
        if (count > 0)
            out.meshBatches.push_back({static_cast<PrimitiveMesh>(mesh), true, start[k], count, 0, 0});
    }
}

void FrameBatcher::BuildParticles(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out) {
    const std::size_t n = frame.particles.size();
    depths_.resize(n);
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Depth is measured along the view direction, not as the distance to the eye.
        depths_[i] = glm::dot(frame.particles[i].position - camera.Position(), camera.Forward());
        order_[i] = static_cast<int>(i);
    }
    // Blending needs the farthest first. Only indices are sorted; the frame's particles stay where
    // they are.
    std::sort(order_.begin(), order_.end(), [this](int a, int b) { return depths_[a] > depths_[b]; });
    out.particles.reserve(n);
    for (int i : order_) {
        const auto& p = frame.particles[static_cast<std::size_t>(i)];
        // Particles level with or behind the eye are skipped, and the negated comparison also
        // rejects a NaN size.
        if (depths_[static_cast<std::size_t>(i)] <= 0.0f || !(p.size > 0) || p.colour.a == 0) continue;
        out.particles.push_back({p.position, p.size, p.colour});
    }
}

bool FrameBatcher::BuildUi(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out) {
    // Build may call this twice for one frame, so vertices of an abandoned attempt must not
    // remain. If the second attempt fails too, the elements built before the failing text stay.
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
