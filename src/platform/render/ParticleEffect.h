#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Random.h"

namespace ember {

// Bursts and streams of soft camera-facing particles: hits, money, smoke. A cycle lasts
// `duration` seconds of game time: `burst` particles leave at its start and `rate` per second
// during it; `loop` starts the next cycle at once. Particles fly out within `spread` degrees of
// the object's up axis at `speed`, fall with `gravity`, and grow and fade from the start to the
// end size and colour over their `lifetime`.
class ParticleEffect : public Behaviour {
    EMBER_COMPONENT(ParticleEffect)
  public:
    struct Particle {
        Vec3 position;  // world space, or the object's space when !worldSpace
        Vec3 velocity;
        float age;
        float lifetime;
    };

    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;
    int burst = 10;
    float rate = 0.0f;
    float lifetime = 1.0f;
    float lifetimeVariation = 0.2f;  // a fraction of `lifetime`, either way
    float speed = 2.0f;
    float speedVariation = 0.3f;  // a fraction of `speed`, either way
    float spread = 30.0f;         // degrees from the up axis; 180 sends them every way
    float gravity = 0.0f;         // m/s², pulling down
    float drag = 0.0f;            // 1/s: share of the speed lost per second
    float radius = 0.0f;          // particles start anywhere in this sphere around the object
    float startSize = 0.3f;
    float endSize = 0.1f;
    Rgba8 startColour{255, 255, 255, 255};
    Rgba8 endColour{255, 255, 255, 0};
    int maxParticles = 200;
    bool worldSpace = true;  // particles stay where they were emitted when the object moves

    // Starts a new cycle (restarts one that is running); live particles stay.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Stops and removes every particle at once.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Ages and moves the particles and emits new ones; the render system calls it every frame.
    void Simulate(float deltaTime);
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Rgba8 ColourOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    void Spawn();

    std::vector<Particle> particles_;
    Random random_;
    bool emitting_ = false;
    bool seeded_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    int registryIndex_ = -1;
};

}  // namespace ember
