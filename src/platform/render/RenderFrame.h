#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/render/PrimitiveMesh.h"

namespace ember {

// Everything one frame shows, as plain data: the scene layer fills it, the renderer draws it.
// World space is left-handed (x right, y up, z forward), in metres; screen space is pixels of
// the viewport with the origin at the top-left corner and y pointing down.
struct RenderFrame {
    struct Camera {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};  // looks along its local +z
        float fieldOfView = 60.0f;  // vertical, degrees
        float nearClip = 0.3f;
        float farClip = 300.0f;
    };

    struct Sun {
        Vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
        Rgba8 colour{255, 244, 224, 255};
        float intensity = 1.0f;
        float shadowStrength = 0.75f;  // 0: no shadows, 1: the sun is fully blocked
        float shadowDistance = 45.0f;  // shadows are drawn this far in front of the camera
    };

    struct Environment {
        Rgba8 skyColour{173, 214, 236, 255};    // ambient light from above ...
        Rgba8 groundColour{120, 104, 86, 255};  // ... and from below
        float ambientIntensity = 0.55f;
        Rgba8 skyTop{96, 164, 222, 255};       // the background, overhead
        Rgba8 skyHorizon{206, 230, 238, 255};  // the background at the horizon
        Rgba8 fogColour{206, 230, 238, 255};
        float fogStart = 40.0f;  // metres from the camera; fog is off when fogEnd <= fogStart
        float fogEnd = 160.0f;
    };

    struct MeshInstance {
        PrimitiveMesh mesh = PrimitiveMesh::Cube;
        Mat4 model{1.0f};
        Rgba8 colour{};        // material slot 0; alpha below 255 draws the shape see-through
        Rgba8 detailColour{};  // material slot 1 (see PrimitiveMesh.h)
        bool castShadows = true;
    };

    // A camera-facing square of `size` metres, drawn as a soft round blob.
    struct Particle {
        Vec3 position{0, 0, 0};
        float size = 0.2f;
        Rgba8 colour{};
    };

    enum class Fill { None, Horizontal, Radial };

    // A screen-space panel, bar or image. Horizontal fill keeps the left part; radial fill
    // sweeps clockwise from twelve o'clock.
    struct UiRect {
        Vec2 position{0, 0};  // top-left corner, pixels
        Vec2 size{0, 0};
        Rgba8 colour{};
        float cornerRadius = 0.0f;  // pixels
        Fill fill = Fill::None;
        float fillAmount = 1.0f;  // [0, 1]
    };

    enum class Align { Left, Center, Right };

    // Text placed so that the point `pivot` of its block (0,0 top-left, 1,1 bottom-right) sits at
    // `position`; lines are aligned inside the block. "\n" breaks lines.
    struct UiText {
        std::string text;  // UTF-8
        Vec2 position{0, 0};
        Vec2 pivot{0, 0};
        float size = 32.0f;  // pixels, the height of a line of text
        Rgba8 colour{};
        Align align = Align::Left;
        bool shadow = false;  // a soft dark copy behind the text, for reading over the world
    };

    // One screen-space element: the list keeps the order they are drawn in.
    using UiElement = std::variant<UiRect, UiText>;

    // A quad facing the camera at a world point: health bars, price boxes, order bubbles.
    struct WorldQuad {
        Vec3 position{0, 0, 0};
        Vec2 offset{0, 0};  // metres along the camera's right and up
        Vec2 size{1, 1};    // metres
        Vec2 pivot{0.5f, 0.5f};
        Rgba8 colour{};
        float cornerRadius = 0.0f;  // metres
        Fill fill = Fill::None;
        float fillAmount = 1.0f;
    };

    // Text facing the camera; `size` is its line height in metres, and `pivot` sits at the point.
    struct WorldText {
        std::string text;
        Vec3 position{0, 0, 0};
        Vec2 offset{0, 0};
        Vec2 pivot{0.5f, 0.5f};
        float size = 0.5f;
        Rgba8 colour{};
        Align align = Align::Center;
    };

    using WorldUiElement = std::variant<WorldQuad, WorldText>;

    struct Line {
        Vec3 from{0, 0, 0};
        Vec3 to{0, 0, 0};
        Rgba8 colour{};
    };

    Camera camera;
    Sun sun;
    Environment environment;
    std::vector<MeshInstance> meshes;
    std::vector<Particle> particles;
    std::vector<WorldUiElement> worldUi;  // drawn in order, after the world
    std::vector<UiElement> ui;            // drawn in order, on top of everything
    std::vector<Line> lines;              // debug view, drawn over the world

    void AddMesh(PrimitiveMesh mesh, const Mat4& model, Rgba8 colour, bool castShadows = true) {
        meshes.push_back({mesh, model, colour, colour, castShadows});
    }
    void AddMesh(PrimitiveMesh mesh, const Mat4& model, Rgba8 colour, Rgba8 detailColour, bool castShadows) {
        meshes.push_back({mesh, model, colour, detailColour, castShadows});
    }
    void AddRect(const UiRect& rect) { ui.emplace_back(rect); }
    void AddText(const UiText& text) { ui.emplace_back(text); }
    void AddWorldQuad(const WorldQuad& quad) { worldUi.emplace_back(quad); }
    void AddWorldText(const WorldText& text) { worldUi.emplace_back(text); }
    void AddLine(Vec3 from, Vec3 to, Rgba8 colour) { lines.push_back({from, to, colour}); }

    // Empties the lists and keeps camera, light and environment, so a frame can be refilled
    // without giving its memory back.
    void ClearLists() {
        meshes.clear();
        particles.clear();
        worldUi.clear();
        ui.clear();
        lines.clear();
    }
};

}  // namespace ember
