/*
 * Holds the GLSL of the mesh, shadow, sky, particle, UI and line passes as string constants, in
 * vertex and fragment pairs. The stage texts carry no version line, so kVersion must go in front
 * of them when they are compiled. Within a pair the `out` names and types must match the `in`
 * ones, and the attribute locations must match the vertex layout that feeds them. The shadow pass
 * writes the depth that the mesh pass later compares against, so both need the same
 * uLightViewProjection. Mesh shading works in linear light and converts back at its end, while the
 * other colour passes blend in display colours.
 */
#include "platform/render/gl/ShaderSources.h"

namespace ember {

// The newline is needed: a #version directive takes a line of its own and may follow nothing but
// blanks and comments.
const char* const ShaderSources::kVersion = "#version 330 core\n";

// The model matrix arrives as four columns. A scale of (2, 1, 1) gives the cofactor diagonal (1,
// 2, 2), so the normal (1, 1, 0) turns towards (1, 2, 0); a mirrored model flips the cofactor's
// sign, which `handedness` undoes. The shadow lookup point is moved along the normal by
// uNormalOffset, so a surface does not shade itself, then mapped from -1..1 to 0..1 without a
// divide by w.
const char* const ShaderSources::kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aDetailColour;
layout(location = 8) in float aSlot;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColour;          // linear albedo (constant over a face), alpha
out vec3 vShadowPosition;  // in the shadow map's texture space (the sun's projection is orthographic)

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix keeps normals perpendicular under uneven scale.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(cofactor * aNormal) * handedness;
    vNormal = n;
    vWorldPosition = world.xyz;
    vec4 colour = aSlot > 0.5 ? aDetailColour : aColour;
    vColour = vec4(pow(colour.rgb, vec3(2.2)), colour.a);
    vShadowPosition = (uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// The shadow lookup needs a depth texture with comparison switched on, as ShadowMap::Create sets
// it up. Points outside the map count as lit, and faces turned from the sun skip the lookup. With
// visibility 0.25 and strength 0.6 the sun keeps 1 - 0.6 * 0.75 = 0.55 of its light. Fog from 10
// to 30 at distance 15 gives 0.25, eased to about 0.16; an end not above the start means no fog
// and avoids a division by zero. uTowardSun must have unit length.
const char* const ShaderSources::kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColour;
in vec3 vShadowPosition;

uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;     // one texel, in texture coordinates
uniform float uShadowStrength;
uniform vec3 uTowardSun;
uniform vec3 uSunColour;        // linear, times intensity
uniform vec3 uSkyAmbient;       // linear, times intensity
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;        // linear
uniform vec2 uFog;              // start, end
uniform vec3 uCameraPosition;

layout(location = 0) out vec4 fragColour;

// A rotated grid of four taps; each is filtered over 2 x 2 texels by the comparison sampler, so
// sixteen texels soften the edge at a quarter of the lookups of sixteen taps (the software
// rasteriser pays for every one of them on every pixel).
const vec2 kGrid[4] = vec2[4](vec2(-1.0, -0.4), vec2(0.4, -1.0), vec2(1.0, 0.4), vec2(-0.4, 1.0));

// Fraction of the sun that reaches this point.
float SunVisibility() {
    vec3 p = vShadowPosition;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int i = 0; i < 4; ++i)
        sum += texture(uShadowMap, vec3(p.xy + kGrid[i] * (uShadowTexel * 1.6), p.z));
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 albedo = vColour.rgb;
    float facing = max(dot(n, uTowardSun), 0.0);
    float sun = facing > 0.0 ? mix(1.0, SunVisibility(), uShadowStrength) : 0.0;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 colour = albedo * (ambient + uSunColour * facing * sun);
    float fog = uFog.y > uFog.x ? clamp((length(vWorldPosition - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    colour = mix(colour, uFogColour, fog * fog * (3.0 - 2.0 * fog));
    fragColour = vec4(pow(colour, vec3(1.0 / 2.2)), vColour.a);
}
)";

// Position and model columns keep the locations of kMeshVertex, so the same vertex layout can feed
// both passes. The normal offset is left out here, because the mesh pass applies it when it looks
// the depth up.
const char* const ShaderSources::kShadowVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The body is empty because the rasteriser writes the depth by itself; the stage exists since GLSL
// ES programs need both.
const char* const ShaderSources::kShadowFragment = R"(
precision highp float;
void main() {}
)";

// Draw three vertices without attributes: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3). The
// depth comes out as exactly 1, so over a depth buffer cleared to 1 the depth test has to accept
// equal values.
const char* const ShaderSources::kSkyVertex = R"(
precision highp float;
out vec2 vClip;
void main() {
    // One triangle that covers the screen, on the far plane: drawn after the opaque shapes, it
    // shades only the pixels they left empty.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel's far-plane point back into world space to get the view ray, so the matrix must
// be the inverse of the one the scene was drawn with. Rays below the horizon clamp to 0 and take
// the horizon colour, which also keeps pow from a negative base. At height 0.5 the top colour
// already weighs about 0.64.
const char* const ShaderSources::kSkyFragment = R"(
precision highp float;
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;      // display colours
uniform vec3 uSkyHorizon;
layout(location = 0) out vec4 fragColour;
void main() {
    vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(ray.y, 0.0, 1.0);
    fragColour = vec4(mix(uSkyHorizon, uSkyTop, pow(up, 0.65)), 1.0);
}
)";

// Spans a quad along the camera's right and up vectors, so it faces the viewer. With corners at
// plus and minus 0.5, the fourth component of aCentreSize is the full width: size 2 puts a corner
// one unit right and one up.
const char* const ShaderSources::kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
out vec2 vCorner;
out vec4 vColour;
out float vDistance;
void main() {
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner;
    vColour = aColour;
    vDistance = length(world - uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Draws a soft disc: opaque up to r = 0.55, half faded at 0.775 and gone at 1, the middle of a
// quad's side for corners at 0.5. Fog is linear here and changes the colour but not the alpha.
const char* const ShaderSources::kParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColour;
in float vDistance;
uniform vec3 uFogColourDisplay;
uniform vec2 uFog;
layout(location = 0) out vec4 fragColour;
void main() {
    float r = length(vCorner) * 2.0;
    float alpha = vColour.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha <= 0.0) discard;
    float fog = uFog.y > uFog.x ? clamp((vDistance - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColour = vec4(mix(vColour.rgb, uFogColourDisplay, fog), alpha);
}
)";

// The first two shape values vary across the quad as the offset from the panel's centre; the half
// size and the radius have to be equal at its vertices to stay constant between them.
const char* const ShaderSources::kUiVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aCornerRadius;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
out float vCornerRadius;
void main() {
    vUv = aUv;
    vColour = aColour;
    vShape = aShape;
    vCornerRadius = aCornerRadius;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// For half size (50, 20) and radius 8, the point (50, 0) gives q = (8, -12) and d = 0, so half
// coverage; the corner (50, 20) gives d of about 3.3 and is cut off. The lower bound on fwidth
// avoids a division by zero where d is constant. The atlas's red channel multiplies the alpha, so
// a solid panel must sample a fully covered texel.
const char* const ShaderSources::kUiFragment = R"(
precision highp float;
precision mediump sampler2D;
in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
in float vCornerRadius;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColour;
void main() {
    // Signed distance to the rounded panel; one pixel of smoothing at its edge.
    vec2 q = abs(vShape.xy) - (vShape.zw - vCornerRadius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vCornerRadius;
    float edge = clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    float coverage = texture(uAtlas, vUv).r;
    float alpha = vColour.a * coverage * edge;
    if (alpha <= 0.0) discard;
    fragColour = vec4(vColour.rgb, alpha);
}
)";

// Positions are already in world space, as there is no model matrix.
const char* const ShaderSources::kLineVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Takes the colour as a display colour, with neither light nor fog.
const char* const ShaderSources::kLineFragment = R"(
precision highp float;
in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vColour; }
)";

}  // namespace ember
