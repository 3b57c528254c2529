#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/WorldSystem.h"

namespace ember {

class MeshRenderer;
class ParticleEffect;
class SceneLighting;
class World;

// What the world shows: every enabled MeshRenderer and ParticleEffect on an active object, the
// scene's lighting, the main camera, the UI (UiDrawList) and what other systems add (debug
// drawings; the navigation mesh is one from the start). Particles move in its Animate step,
// with or without a window, so a headless run sees effects start and end exactly as a windowed
// one.
class RenderSystem : public WorldSystem {
  public:
    // Adds to a frame that is being built, for a viewport of this size in pixels.
    using Contributor = std::function<void(RenderFrame& frame, int width, int height)>;

    explicit RenderSystem(World& world);

    // The view a frame is drawn from while the world has no camera brain; with one, every frame
    // shows the main camera where the brain placed it, with the live camera's lens.
    RenderFrame::Camera camera;
    // Shows the contributors added as debug-only (colliders, the navigation mesh).
    bool debugView = false;

    // Fills `frame` (keeping its memory) with everything live now, for a viewport of this size.
    void BuildFrame(RenderFrame& frame, int width, int height);

    // Returns an id for RemoveContributor. Contributors run in the order they were added.
    int AddContributor(Contributor contributor, bool debugOnly = false);
    void RemoveContributor(int id);

    void Animate(float deltaTime) override;

    int rendererCount() const { return static_cast<int>(renderers_.size()); }
    int effectCount() const { return static_cast<int>(effects_.size()); }

  private:
    friend class MeshRenderer;
    friend class ParticleEffect;
    friend class SceneLighting;

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    void Add(SceneLighting& lighting);
    void Remove(SceneLighting& lighting);
    // Swap-remove registries whose members remember their slot.
    template <class T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T& item);
    std::uint64_t NextParticleSeed() { return 0x9E3779B97F4A7C15ull * ++particleSeeds_; }

    struct Entry {
        int id;
        bool debugOnly;
        Contributor contributor;
    };

    World& world_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleEffect*> effects_;
    std::vector<SceneLighting*> lightings_;  // the last one is shown
    std::vector<Entry> contributors_;
    UiDrawList ui_;
    int nextContributor_ = 1;
    std::uint64_t particleSeeds_ = 0;
};

}  // namespace ember
