/*
 * Runs a particle emitter on game time. Enabling seeds the random stream, joins the render system
 * and may start a cycle; Simulate then ages the live particles and turns elapsed time into new
 * ones. Play, Simulate and outside callers all create particles through Emit, which applies the
 * cap before Spawn picks the random start values.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(ParticleEffect)
void ParticleEffect::Reflect(Reflector<ParticleEffect>& r) {
    r.Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("loop", &ParticleEffect::loop)
        .Field("duration", &ParticleEffect::duration)
        .Field("burst", &ParticleEffect::burst)
        .Field("rate", &ParticleEffect::rate)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("lifetimeVariation", &ParticleEffect::lifetimeVariation)
        .Field("speed", &ParticleEffect::speed)
        .Field("speedVariation", &ParticleEffect::speedVariation)
        .Field("spread", &ParticleEffect::spread)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("drag", &ParticleEffect::drag)
        .Field("radius", &ParticleEffect::radius)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColour", &ParticleEffect::startColour)
        .Field("endColour", &ParticleEffect::endColour)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("worldSpace", &ParticleEffect::worldSpace)
        .Method("Play", &ParticleEffect::Play)
        .Method("Stop", &ParticleEffect::Stop)
        .Method("Clear", &ParticleEffect::Clear);
}

void ParticleEffect::OnEnable() {
    RenderSystem& system = gameObject().world().System<RenderSystem>();
    // Seeded only once, so enabling again continues the random stream instead of repeating it.
    if (!seeded_) {
        random_.Seed(system.NextParticleSeed());  // its own stream: effects never shift the game's
        seeded_ = true;
    }
    system.Add(*this);
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Clear();
    if (auto* system = gameObject().world().FindSystem<RenderSystem>()) system->Remove(*this);
}

void ParticleEffect::Play() {
    emitting_ = true;
    cycleTime_ = 0;
    // Drops the fraction of a particle left from the previous cycle, so a restart begins from
    // zero.
    emitDebt_ = 0;
    Emit(burst);
}

void ParticleEffect::Stop() {
    emitting_ = false;
}

void ParticleEffect::Clear() {
    emitting_ = false;
    particles_.clear();
}

void ParticleEffect::Emit(int count) {
    // Particles beyond the cap are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleEffect::Spawn() {
    // A direction within `spread` degrees of up, uniform over that cap of the sphere.
    float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * math::kDeg2Rad);
    // Equal height bands of a sphere have equal area, so a uniform y gives a uniform direction. A
    // spread of 90 gives y from 0 to 1, the upper half.
    float y = random_.RangeFloat(cosSpread, 1.0f);
    float around = random_.RangeFloat(0.0f, 2.0f * math::kPi);
    // Completes a unit vector; the max keeps rounding from putting a negative number under the
    // root.
    float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    Vec3 local{ring * std::cos(around), y, ring * std::sin(around)};
    float v = speed * (1.0f + speedVariation * random_.RangeFloat(-1.0f, 1.0f));
    // The floor also keeps the age / lifetime divisions below away from zero.
    float life = std::max(0.01f, lifetime * (1.0f + lifetimeVariation * random_.RangeFloat(-1.0f, 1.0f)));
    Vec3 offset = random_.InsideUnitSphereVec() * radius;

    Particle p{offset, local * v, 0.0f, life};
    // World-space particles take the object's pose once, here; otherwise they stay in its local
    // space.
    if (worldSpace) {
        const Transform& t = transform();
        Quat rotation = t.rotation();
        p.position = t.position() + rotation * offset;
        p.velocity = rotation * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (dt > 0) {
        // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from
        // reversing it.
        float keep = std::max(0.0f, 1.0f - drag * dt);
        for (auto& p : particles_) {
            p.age += dt;
            p.velocity.y -= gravity * dt;
            p.velocity *= keep;
            p.position += p.velocity * dt;
        }
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.age >= p.lifetime; }),
                         particles_.end());
    }
    // Emission follows ageing, so new particles are first shown at age 0, unmoved.
    if (!emitting_) return;
    // A looping cycle of zero length would never use up the step, and the loop below would not
    // end.
    float cycle = std::max(duration, 1e-3f);
    // A step may cross a cycle's end: 0.9 s into a 1 s loop, a step of 0.3 is handled as 0.1 and
    // then 0.2.
    float step = dt;
    while (step > 0 && emitting_) {
        // Emit the rate's share of this step up to the cycle's end, then start the next or stop.
        float part = std::min(step, cycle - cycleTime_);
        // Carries fractions between steps: at rate 10 and steps of 0.25 s, 2.5 emits 2 and keeps
        // 0.5, then 3.0 emits 3.
        emitDebt_ += rate * part;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ += part;
        step -= part;
        if (cycleTime_ >= cycle) {
            if (loop) {
                cycleTime_ = 0;
                Emit(burst);
            } else {
                emitting_ = false;
            }
        }
    }
}

float ParticleEffect::SizeOf(const Particle& p) const {
    return math::Lerp(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

Rgba8 ParticleEffect::ColourOf(const Particle& p) const {
    return Rgba8::Lerp(startColour, endColour, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace ember
