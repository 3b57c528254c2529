/*
 * Keeps registries of the drawable components and turns them into one RenderFrame on request.
 * Components enter and leave through the Add and Remove overloads, and the lists hold plain
 * pointers, so a component has to be removed before it dies. Animate advances the particles, and
 * BuildFrame only reads their current state. BuildFrame then gathers camera, lighting, meshes,
 * particles and UI in that order and runs the contributors last, so they see a filled frame and
 * can append to it or change it.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/render/ColliderDebugView.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NavDebugView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SceneLighting.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace ember {

RenderSystem::RenderSystem(World& world) : world_(world) {
    AddContributor([this](RenderFrame& frame, int, int) { NavDebugView::Draw(world_, frame); }, true);
    AddContributor([this](RenderFrame& frame, int, int) { ColliderDebugView::Draw(world_, frame); }, true);
}

template <class T>
void RenderSystem::AddTo(std::vector<T*>& list, T& item) {
    // A non-negative index means the item is already listed, so adding it twice leaves a single
    // entry.
    if (item.registryIndex_ >= 0) return;
    item.registryIndex_ = static_cast<int>(list.size());
    list.push_back(&item);
}

// Removal takes constant time but does not keep the order: the last item moves into the gap and
// learns its new slot. With [A, B, C], removing A gives [C, B] and C gets index 0. An item that is
// not at its remembered slot is left alone.
template <class T>
void RenderSystem::RemoveFrom(std::vector<T*>& list, T& item) {
    int i = item.registryIndex_;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != &item) return;
    list[static_cast<std::size_t>(i)] = list.back();
    list[static_cast<std::size_t>(i)]->registryIndex_ = i;
    list.pop_back();
    // This has to come last: when the item is itself the last entry, the line that updates the
    // moved item has just written the old index back into it.
    item.registryIndex_ = -1;
}

void RenderSystem::Add(MeshRenderer& r) {
    AddTo(renderers_, r);
}
void RenderSystem::Remove(MeshRenderer& r) {
    RemoveFrom(renderers_, r);
}
void RenderSystem::Add(ParticleEffect& e) {
    AddTo(effects_, e);
}
void RenderSystem::Remove(ParticleEffect& e) {
    RemoveFrom(effects_, e);
}

void RenderSystem::Add(SceneLighting& l) {
    // Taking the entry out first prevents duplicates and moves a lighting that is added again to
    // the end, where BuildFrame picks it.
    Remove(l);
    lightings_.push_back(&l);
}
void RenderSystem::Remove(SceneLighting& l) {
    std::erase(lightings_, &l);
}

int RenderSystem::AddContributor(Contributor contributor, bool debugOnly) {
    int id = nextContributor_++;
    contributors_.push_back({id, debugOnly, std::move(contributor)});
    return id;
}

void RenderSystem::RemoveContributor(int id) {
    std::erase_if(contributors_, [id](const Entry& e) { return e.id == id; });
}

void RenderSystem::Animate(float deltaTime) {
    for (ParticleEffect* e : effects_) e->Simulate(deltaTime);
}

void RenderSystem::BuildFrame(RenderFrame& frame, int width, int height) {
    frame.ClearLists();
    frame.camera = camera;
    const CameraSystem* cameras = world_.FindSystem<CameraSystem>();
    if (const CameraBrain* brain = cameras ? cameras->MainBrain() : nullptr) {
        // The brain's object is the main camera: where the live camera put it (or where the
        // scene did, before any virtual camera was shown), seeing through the live lens.
        const CameraPose& lens = brain->pose();
        frame.camera.position = brain->transform().position();
        frame.camera.rotation = brain->transform().rotation();
        frame.camera.fieldOfView = lens.fieldOfView;
        frame.camera.nearClip = lens.nearClipPlane;
        frame.camera.farClip = lens.farClipPlane;
    }
    if (!lightings_.empty()) {
        lightings_.back()->Apply(frame);
    } else {
        // ClearLists keeps sun and environment, so without this reset a reused frame would go on
        // showing a lighting that has since been removed.
        frame.sun = RenderFrame::Sun{};
        frame.environment = RenderFrame::Environment{};
    }

    frame.meshes.reserve(renderers_.size());
    for (const MeshRenderer* r : renderers_)
        frame.AddMesh(r->mesh, r->transform().LocalToWorld(), r->SlotColour(0), r->SlotColour(1),
                      r->castShadows);

    for (const ParticleEffect* e : effects_) {
        const auto& particles = e->particles();
        if (particles.empty()) continue;
        // Particles simulated in world space already have their final positions; the others follow
        // their object's transform.
        Mat4 toWorld = e->worldSpace ? Mat4(1.0f) : e->transform().LocalToWorld();
        for (const auto& p : particles)
            frame.particles.push_back({Vec3(toWorld * Vec4(p.position, 1.0f)), e->SizeOf(p), e->ColourOf(p)});
    }

    if (const UiSystem* ui = world_.FindSystem<UiSystem>()) ui_.Build(*ui, frame, width, height);

    // A contributor may add or remove contributors; walk a copy.
    std::vector<Entry> contributors = contributors_;
    // Because of the copy, a contributor added during this loop first runs in the next frame, and
    // one removed during it still runs in this one.
    for (const Entry& c : contributors)
        if (!c.debugOnly || debugView) c.contributor(frame, width, height);
}

}  // namespace ember
