/*
 * Carries a scene object's light, sky and fog settings into the frame. Enabling the component
 * registers it with the world's RenderSystem and disabling it takes it out again; in between,
 * BuildFrame calls Apply on the lighting registered last. Disabling that one brings back the one
 * enabled before it.
 */
#include "platform/render/SceneLighting.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(SceneLighting)
void SceneLighting::Reflect(Reflector<SceneLighting>& r) {
    r.Field("sunColour", &SceneLighting::sunColour)
        .Field("sunIntensity", &SceneLighting::sunIntensity)
        .Field("shadowStrength", &SceneLighting::shadowStrength)
        .Field("shadowDistance", &SceneLighting::shadowDistance)
        .Field("ambientSky", &SceneLighting::ambientSky)
        .Field("ambientGround", &SceneLighting::ambientGround)
        .Field("ambientIntensity", &SceneLighting::ambientIntensity)
        .Field("skyTop", &SceneLighting::skyTop)
        .Field("skyHorizon", &SceneLighting::skyHorizon)
        .Field("fogColour", &SceneLighting::fogColour)
        .Field("fogStart", &SceneLighting::fogStart)
        .Field("fogEnd", &SceneLighting::fogEnd);
}

void SceneLighting::Apply(RenderFrame& f) const {
    // The direction comes from the object's rotation and is not a reflected field, so turning the
    // object turns the sun.
    f.sun.direction = transform().forward();
    f.sun.colour = sunColour;
    f.sun.intensity = sunIntensity;
    f.sun.shadowStrength = shadowStrength;
    f.sun.shadowDistance = shadowDistance;
    f.environment.skyColour = ambientSky;
    f.environment.groundColour = ambientGround;
    f.environment.ambientIntensity = ambientIntensity;
    f.environment.skyTop = skyTop;
    f.environment.skyHorizon = skyHorizon;
    f.environment.fogColour = fogColour;
    f.environment.fogStart = fogStart;
    f.environment.fogEnd = fogEnd;
}

void SceneLighting::OnEnable() {
    gameObject().world().System<RenderSystem>().Add(*this);
}
void SceneLighting::OnDisable() {
    // The lookup may find no RenderSystem in the world, and then there is no registration to undo.
    if (auto* system = gameObject().world().FindSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace ember
