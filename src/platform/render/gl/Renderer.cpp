/*
 * Turns one RenderFrame into OpenGL passes. Initialise must succeed first, since Render does
 * nothing while gpu_ is null. Render lets the batcher cull and sort the frame into batches_,
 * brings the atlas texture and the instance buffer up to date, and then runs the draw methods in a
 * fixed order, because blending and depth depend on what is already drawn. The draw methods read
 * the shared batches_, set the GL state they rely on and add to stats_, which starts from zero
 * with each call.
 */
#include "platform/render/gl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/PrimitiveMeshBuilder.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/gl/ShadowMap.h"

namespace ember {

namespace {
constexpr int kAtlasUnit = 0;
constexpr int kShadowUnit = 1;

// Attribute locations the mesh and shadow programs share.
constexpr GLuint kModelColumn0 = 2;
// The model matrix fills locations 2 to 5, one per column, so the instance colours follow at 6 and
// 7. Location 8 advances per vertex, not per instance.
constexpr GLuint kInstanceColour = 6;
constexpr GLuint kInstanceDetailColour = 7;
constexpr GLuint kVertexSlot = 8;

// Colour channels from display values to the linear light the shaders add up.
Vec3 Linear(Rgba8 c) {
    // The 2.2 power approximates the display curve: a channel of 128 is 0.50 on display and about
    // 0.22 in linear light.
    Vec3 v(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    return {std::pow(v.x, 2.2f), std::pow(v.y, 2.2f), std::pow(v.z, 2.2f)};
}
// Only scales to 0..1. The sky and particle programs are given display values, while the mesh
// program gets linear ones.
Vec3 Display(Rgba8 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Giving the buffer fresh storage each time lets the driver keep the old contents for draws still
// in flight. The buffer name stays the same, so vertex arrays that refer to it remain valid. An
// empty upload is allowed.
void Upload(GLuint buffer, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

int gDebugMessages = 0;
void GLAPIENTRY OnGlMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                            const void*) {
    // Errors pass at any severity, other kinds of message only at high severity.
    if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
    // The count is shared by the whole process, so a message repeated each frame cannot flood the
    // log.
    if (gDebugMessages++ < 10) Log::Error(std::string("render: OpenGL: ") + message);
}
}  // namespace

// Owns the GL objects. Names start at zero and glDelete calls ignore zero, so a Gpu that
// Initialise gave up on halfway can be destroyed like a complete one.
struct Renderer::Gpu {
    struct Mesh {
        GLuint vao = 0, vertices = 0;
        int vertexCount = 0;
    };

    ShaderProgram mesh, shadow, sky, particle, ui, line;
    ShadowMap shadowMap;
    std::array<Mesh, kPrimitiveMeshCount> meshes{};
    GLuint instances = 0;
    GLuint skyVao = 0;
    GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
    GLuint uiVao = 0, uiVertices = 0;
    GLuint lineVao = 0, lineVertices = 0;
    GLuint atlas = 0;

    // The GL context must still be current here, so the Renderer has to go before its context
    // does.
    ~Gpu() {
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
        }
        GLuint buffers[] = {instances, particleCorners, particleInstances, uiVertices, lineVertices};
        glDeleteBuffers(5, buffers);
        GLuint arrays[] = {skyVao, particleVao, uiVao, lineVao};
        glDeleteVertexArrays(4, arrays);
        glDeleteTextures(1, &atlas);
    }
};

Renderer::Renderer(const std::string& fontPath) : atlas_(fontPath), batcher_(atlas_) {}

Renderer::~Renderer() = default;

bool Renderer::Initialise(std::string& error) {
    // A font that did not load is no failure: everything but text can still be drawn.
    if (!atlas_.Loaded()) Log::Warning("render: " + atlas_.Error() + "; text is left out");
    if (epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        glDebugMessageCallback(OnGlMessage, nullptr);
    }
    // Built in a local and moved to gpu_ at the very end, so an early return frees what exists so
    // far and leaves the renderer unable to draw.
    auto gpu = std::make_unique<Gpu>();
    using S = ShaderSources;
    // Stops at the first program that fails, so the error names that one.
    if (!gpu->mesh.Build("mesh", S::kMeshVertex, S::kMeshFragment, error) ||
        !gpu->shadow.Build("shadow", S::kShadowVertex, S::kShadowFragment, error) ||
        !gpu->sky.Build("sky", S::kSkyVertex, S::kSkyFragment, error) ||
        !gpu->particle.Build("particle", S::kParticleVertex, S::kParticleFragment, error) ||
        !gpu->ui.Build("ui", S::kUiVertex, S::kUiFragment, error) ||
        !gpu->line.Build("line", S::kLineVertex, S::kLineFragment, error))
        return false;
    if (!gpu->shadowMap.Create(kShadowMapSize, error)) return false;

    glGenBuffers(1, &gpu->instances);
    // The enum value doubles as the index into meshes, and the draw methods look a batch's mesh up
    // the same way.
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
        auto& m = gpu->meshes[static_cast<std::size_t>(i)];
        std::vector<MeshVertex> vertices = PrimitiveMeshBuilder::Build(static_cast<PrimitiveMesh>(i));
        m.vertexCount = static_cast<int>(vertices.size());
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(kVertexSlot);
        glVertexAttribPointer(kVertexSlot, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, slot)));
        // Locations 2 to 7 step once per instance. Only the divisors are set here; the pointers
        // come from BindInstances, because their offset differs from batch to batch.
        for (GLuint a = kModelColumn0; a <= kInstanceDetailColour; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }

    // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &gpu->skyVao);

    using P = FrameBatches::Particle;
    // Two triangles forming a unit square about the origin, shared by all particles.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &gpu->particleVao);
    glBindVertexArray(gpu->particleVao);
    glGenBuffers(1, &gpu->particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &gpu->particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->particleInstances);
    glEnableVertexAttribArray(1);
    // Reads four floats in a row starting at position, so the field order of P matters to the
    // particle shader.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(P), Offset(offsetof(P, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(P), Offset(offsetof(P, colour)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &gpu->uiVao);
    glBindVertexArray(gpu->uiVao);
    glGenBuffers(1, &gpu->uiVertices);
    // The buffer has no storage yet. The attribute pointers record its name, so DrawUi can fill it
    // later without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, gpu->uiVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, cornerRadius)));

    using L = FrameBatches::LineVertex;
    glGenVertexArrays(1, &gpu->lineVao);
    glBindVertexArray(gpu->lineVao);
    glGenBuffers(1, &gpu->lineVertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->lineVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(L), Offset(offsetof(L, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(L), Offset(offsetof(L, colour)));
    glBindVertexArray(0);

    glGenTextures(1, &gpu->atlas);
    glBindTexture(GL_TEXTURE_2D, gpu->atlas);
    // Texels are one byte each, and the default alignment of four would skew rows whose length is
    // not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.Pixels().data());
    // Keeps the first Render from sending the same pixels again unless glyphs were added since.
    atlas_.MarkUploaded();
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // GL keeps an error flag until it is read, so one check here covers the creation calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "renderer: OpenGL error " + std::to_string(e) + " while creating GPU resources";
        return false;
    }
    gpu_ = std::move(gpu);
    return true;
}

// Points the instance attributes at the batch starting at this index, which stands in for a base
// instance in the draw call. The pointers are stored in the bound vertex array, so the mesh's own
// must be bound first.
void Renderer::BindInstances(int first) {
    using I = FrameBatches::MeshInstance;
    std::size_t base = static_cast<std::size_t>(first) * sizeof(I);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->instances);
    // A matrix attribute is fed as four separate columns: column 2 goes to location 4, 32 bytes
    // into the model.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelColumn0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                              Offset(base + offsetof(I, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(kInstanceColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(I),
                          Offset(base + offsetof(I, colour)));
    glVertexAttribPointer(kInstanceDetailColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(I),
                          Offset(base + offsetof(I, detailColour)));
}

void Renderer::Render(const RenderFrame& frame, int width, int height) {
    // Reset before the early return, so a skipped frame reports zeros and not the last frame's
    // numbers.
    stats_ = {};
    if (!gpu_ || width <= 0 || height <= 0) return;
    CameraMatrices camera(frame.camera, width, height);
    const auto& sun = frame.sun;
    // Nothing past the far plane is seen, so shadows there would waste map resolution: a distance
    // of 80 with a far plane at 50 gives 50.
    float shadowDistance = std::min(sun.shadowDistance, frame.camera.farClip);
    ShadowProjection shadow(camera, frame.camera.nearClip, shadowDistance, sun.direction,
                            gpu_->shadowMap.Size());
    // Shapes out of sight are not drawn; those out of sight whose shadow may fall into it are
    // drawn into the shadow map only.
    batcher_.CullTo(camera.ViewProjection(), shadow.ViewProjection());
    // Has to come before the atlas check, since laying out text can add glyphs to the atlas, and
    // before the uploads that read batches_.
    batcher_.Build(frame, camera, batches_);
    if (atlas_.Dirty()) {
        glBindTexture(GL_TEXTURE_2D, gpu_->atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED,
                        GL_UNSIGNED_BYTE, atlas_.Pixels().data());
        atlas_.MarkUploaded();
    }
    // One upload serves the shadow pass and both mesh passes; each batch then picks its range
    // through BindInstances.
    Upload(gpu_->instances, batches_.instances.data(),
           batches_.instances.size() * sizeof(FrameBatches::MeshInstance));

    // Runs even when no shadows are drawn, because DrawMeshes binds the map regardless.
    gpu_->shadowMap.BeginPass();
    if (sun.shadowStrength > 0.0f && shadowDistance > 0.0f) DrawShadows(shadow);

    // The shadow pass draws to its own target and size, so the window's framebuffer and viewport
    // are set again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear leaves depth untouched while depth writes are off, so they are turned on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawSky(frame, camera);
    DrawMeshes(frame, camera, shadow, false);
    // After the opaque shapes, so those can hide the lines, and before the see-through ones, which
    // then blend over them.
    DrawLines(camera);
    DrawMeshes(frame, camera, shadow, true);
    DrawParticles(frame, camera);
    DrawUi(batches_.worldUi, camera.ViewProjection(), true);
    // Swapping bottom and top puts pixel (0, 0) at the top left with y running down, as the screen
    // plane in UiGeometry expects.
    DrawUi(batches_.screenUi,
           glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f), false);
    glBindVertexArray(0);
}

void Renderer::DrawShadows(const ShadowProjection& shadow) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // planes and open shapes cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so lit surfaces do not shadow themselves
    // in stripes.
    glPolygonOffset(1.5f, 3.0f);
    gpu_->shadow.Use();
    gpu_->shadow.Set("uLightViewProjection", shadow.ViewProjection());
    for (const auto& b : batches_.meshBatches) {
        // Casters stand at the front of a batch, those seen only by the sun first of all. With
        // first 20, count 10, shadowOnly 3 and casters 7, this pass draws instances 20 to 26 and
        // DrawMeshes draws 23 to 29.
        if (b.casters == 0) continue;
        const auto& mesh = gpu_->meshes[static_cast<std::size_t>(b.mesh)];
        glBindVertexArray(mesh.vao);
        BindInstances(b.first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, b.casters);
        ++stats_.drawCalls;
        stats_.shadowCasters += b.casters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawSky(const RenderFrame& frame, const CameraMatrices& camera) {
    // Neither tests nor writes depth, so whatever is drawn later lands in front of the sky.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    auto& p = gpu_->sky;
    p.Use();
    // The inverse leads from clip space back to the world, which gives the shader a view direction
    // for each pixel.
    p.Set("uInverseViewProjection", glm::inverse(camera.ViewProjection()));
    p.Set("uCameraPosition", camera.Position());
    p.Set("uSkyTop", Display(frame.environment.skyTop));
    p.Set("uSkyHorizon", Display(frame.environment.skyHorizon));
    glBindVertexArray(gpu_->skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    stats_.triangles += 1;
}

void Renderer::DrawMeshes(const RenderFrame& frame, const CameraMatrices& camera,
                          const ShadowProjection& shadow, bool transparent) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the shapes wind clockwise as seen from outside (left-handed world)
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through shapes are still hidden by opaque ones but write no depth, so they cannot
        // cut out others drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    const auto& env = frame.environment;
    const auto& sun = frame.sun;
    auto& p = gpu_->mesh;
    p.Use();
    p.Set("uViewProjection", camera.ViewProjection());
    p.Set("uLightViewProjection", shadow.ViewProjection());
    // The offset follows the size of a shadow texel, since coarser texels need a larger shift to
    // avoid false shadows.
    p.Set("uNormalOffset", shadow.TexelSize() * 1.5f);
    p.Set("uShadowMap", kShadowUnit);
    // One texel in texture coordinates, about 0.001 for a map of 1024.
    p.Set("uShadowTexel", 1.0f / static_cast<float>(gpu_->shadowMap.Size()));
    p.Set("uShadowStrength", std::clamp(sun.shadowStrength, 0.0f, 1.0f));
    p.Set("uTowardSun", -shadow.LightDirection());
    // A negative intensity would subtract light, so it counts as zero. The ambient term below is
    // held the same way.
    p.Set("uSunColour", Linear(sun.colour) * std::max(sun.intensity, 0.0f));
    float ambient = std::max(env.ambientIntensity, 0.0f);
    p.Set("uSkyAmbient", Linear(env.skyColour) * ambient);
    p.Set("uGroundAmbient", Linear(env.groundColour) * ambient);
    p.Set("uFogColour", Linear(env.fogColour));
    p.Set("uFog", Vec2(env.fogStart, env.fogEnd));
    p.Set("uCameraPosition", camera.Position());
    gpu_->shadowMap.BindTexture(kShadowUnit);
    for (const auto& b : batches_.meshBatches) {
        // A batch whose instances are all shadow-only has nothing for the camera to see.
        if (b.transparent != transparent || b.count == b.shadowOnly) continue;
        const auto& mesh = gpu_->meshes[static_cast<std::size_t>(b.mesh)];
        const int seen = b.count - b.shadowOnly;
        glBindVertexArray(mesh.vao);
        // Skips the shadow-only instances at the front of the batch.
        BindInstances(b.first + b.shadowOnly);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, seen);
        ++stats_.drawCalls;
        ++stats_.meshBatches;
        stats_.instances += seen;
        // Multiplies before dividing: 10 instances of 36 vertices make 120 triangles.
        stats_.triangles += seen * mesh.vertexCount / 3;
    }
    glDepthMask(GL_TRUE);
}

void Renderer::DrawParticles(const RenderFrame& frame, const CameraMatrices& camera) {
    if (batches_.particles.empty()) return;
    Upload(gpu_->particleInstances, batches_.particles.data(),
           batches_.particles.size() * sizeof(FrameBatches::Particle));
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by solid shapes but never by each other. The depth comparison is still
    // the one DrawMeshes set.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto& p = gpu_->particle;
    p.Use();
    p.Set("uViewProjection", camera.ViewProjection());
    p.Set("uCameraRight", camera.Right());
    p.Set("uCameraUp", camera.Up());
    p.Set("uCameraPosition", camera.Position());
    p.Set("uFogColourDisplay", Display(frame.environment.fogColour));
    p.Set("uFog", Vec2(frame.environment.fogStart, frame.environment.fogEnd));
    glBindVertexArray(gpu_->particleVao);
    // Six corner vertices per particle, with position and colour taken from the instance buffer.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batches_.particles.size()));
    ++stats_.drawCalls;
    stats_.particles = static_cast<int>(batches_.particles.size());
    stats_.triangles += stats_.particles * 2;
    glDepthMask(GL_TRUE);
}

void Renderer::DrawLines(const CameraMatrices& camera) {
    if (batches_.lines.empty()) return;
    Upload(gpu_->lineVertices, batches_.lines.data(),
           batches_.lines.size() * sizeof(FrameBatches::LineVertex));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gpu_->line.Use();
    gpu_->line.Set("uViewProjection", camera.ViewProjection());
    glBindVertexArray(gpu_->lineVao);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(batches_.lines.size()));
    ++stats_.drawCalls;
    // GL_LINES takes vertices in pairs, so 10 vertices are 5 lines.
    stats_.lines = static_cast<int>(batches_.lines.size() / 2);
    glDepthMask(GL_TRUE);
}

// Called twice a frame with the same buffer: first for world UI, which shapes can hide, then for
// screen UI, where the order of the vertices alone decides what lies on top.
void Renderer::DrawUi(const std::vector<UiVertex>& vertices, const Mat4& transform, bool depthTested) {
    if (vertices.empty()) return;
    Upload(gpu_->uiVertices, vertices.data(), vertices.size() * sizeof(UiVertex));
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto& p = gpu_->ui;
    p.Use();
    p.Set("uTransform", transform);
    p.Set("uAtlas", kAtlasUnit);
    // The mesh pass binds the shadow map to another unit, so the atlas unit is made active before
    // binding.
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, gpu_->atlas);
    glBindVertexArray(gpu_->uiVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    // Adds up, where the particle and line counts are simply set, because both UI passes count
    // here.
    stats_.uiTriangles += static_cast<int>(vertices.size() / 3);
    stats_.triangles += static_cast<int>(vertices.size() / 3);
    glDepthMask(GL_TRUE);
}

}  // namespace ember
