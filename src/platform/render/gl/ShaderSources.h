#pragma once

namespace ember {

// The GLSL of every pass. Written for GLSL 3.30 core and kept to what GLSL ES 3.00 also has
// (precision qualifiers, explicit attribute locations, no fixed function), so a phone build
// only swaps the version line.
struct ShaderSources {
    static const char* const kVersion;
    static const char* const kMeshVertex;
    static const char* const kMeshFragment;
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    static const char* const kParticleVertex;
    static const char* const kParticleFragment;
    static const char* const kUiVertex;
    static const char* const kUiFragment;
    static const char* const kLineVertex;
    static const char* const kLineFragment;
};

}  // namespace ember
