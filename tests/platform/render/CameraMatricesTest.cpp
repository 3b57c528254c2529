#include <gtest/gtest.h>

#include "platform/render/CameraMatrices.h"
#include "platform/render/ShadowProjection.h"

using namespace ember;

// World directions land on the screen where a player expects them: right is right, up is up (the
// screen's y grows downward), behind is not in front; depth grows away from the camera.
TEST(CameraMatrices, WorldAxesMapOntoScreenWithoutMirroring) {
    struct Case {
        Vec3 euler;  // camera rotation
        Vec3 point;
        float x, y;  // expected pixel, -1 = "less than centre", 1 = "more than centre", 0 = at centre
        bool inFront;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 0, 0, true},    {{0, 0, 0}, {3, 0, 10}, 1, 0, true},
        {{0, 0, 0}, {0, 3, 10}, 0, -1, true},   {{0, 0, 0}, {0, 0, -10}, 0, 0, false},
        {{0, 90, 0}, {10, 0, 0}, 0, 0, true},    // turned right: +x is ahead ...
        {{0, 90, 0}, {10, 0, -3}, 1, 0, true},   // ... and -z is on its right
        {{90, 0, 0}, {0, -10, 0}, 0, 0, true},   // looking down
        {{90, 0, 0}, {0, -10, 3}, 0, -1, true},  // forward shows at the top of the screen
    };
    for (const Case& c : cases) {
        RenderFrame::Camera cam;
        cam.rotation = math::FromEuler(c.euler);
        CameraMatrices m(cam, 800, 600);
        Vec3 s = m.WorldToScreen(c.point);
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << "," << c.euler.y << " point " << c.point.x << ","
                     << c.point.y << "," << c.point.z << " -> " << s.x << "," << s.y << "," << s.z);
        EXPECT_EQ(s.z > cam.nearClip, c.inFront);
        if (!c.inFront) continue;
        auto side = [](float v, float centre) {
            return std::fabs(v - centre) < 0.5f ? 0.0f : (v > centre ? 1.0f : -1.0f);
        };
        EXPECT_EQ(side(s.x, 400), c.x);
        EXPECT_EQ(side(s.y, 300), c.y);
        EXPECT_NEAR(s.z, 10.0f, 1e-3f);
    }
}

TEST(CameraMatrices, FieldOfViewSpansTheViewportHeight) {
    RenderFrame::Camera cam;
    cam.fieldOfView = 90.0f;
    CameraMatrices m(cam, 400, 1000);
    // At depth 5 a 90-degree view is 10 m tall: its top edge is at y = 5.
    EXPECT_NEAR(m.WorldToScreen({0, 5, 5}).y, 0.0f, 0.05f);
    EXPECT_NEAR(m.WorldToScreen({0, -5, 5}).y, 1000.0f, 0.05f);
    EXPECT_NEAR(m.PixelsPerMetre(5.0f), 100.0f, 1e-3f);
    // Projected depth runs -1 at the near plane to 1 at the far plane, as OpenGL clips.
    Vec4 nearClip = m.ViewProjection() * Vec4(0, 0, cam.nearClip, 1);
    Vec4 farClip = m.ViewProjection() * Vec4(0, 0, cam.farClip, 1);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
}

// Everything the camera sees up to the shadow distance falls inside the sun's shadow map, and
// the map only moves in whole texels when the camera slides a little.
TEST(ShadowProjection, CoversTheShadowedViewAndSnapsToTexels) {
    RenderFrame::Camera cam;
    cam.position = {2, 12, -10};
    cam.rotation = math::LookRotation(Vec3(0, 0, 5) - cam.position);
    CameraMatrices m(cam, 540, 960);
    const Vec3 sunDirections[] = {{0.5f, -1, -0.3f}, {0, -1, 0}, {1, -0.2f, 0}};
    for (Vec3 sun : sunDirections) {
        ShadowProjection s(m, cam.nearClip, 40.0f, sun, 2048);
        for (float d : {1.0f, 20.0f, 39.0f}) {
            for (Vec2 ndc : {Vec2(-1, -1), Vec2(1, 1), Vec2(-1, 1), Vec2(0, 0)}) {
                Vec3 p =
                    cam.position + d * (m.Forward() + m.Right() * ndc.x * m.Aspect() * std::tan(0.5236f) +
                                        m.Up() * ndc.y * std::tan(0.5236f));
                Vec4 c = s.ViewProjection() * Vec4(p, 1);
                EXPECT_LE(std::fabs(c.x / c.w), 1.0f);
                EXPECT_LE(std::fabs(c.y / c.w), 1.0f);
                EXPECT_LE(std::fabs(c.z / c.w), 1.0f);
            }
        }
        // A caster 30 m toward the sun from a shadowed point is still in the map's depth range.
        Vec3 caster = cam.position + m.Forward() * 20.0f - math::Normalized(sun) * 30.0f;
        Vec4 cc = s.ViewProjection() * Vec4(caster, 1);
        EXPECT_GE(cc.z / cc.w, -1.0f);
    }
    ShadowProjection a(m, cam.nearClip, 40.0f, {0.5f, -1, -0.3f}, 2048);
    RenderFrame::Camera moved = cam;
    moved.position += Vec3(0.003f, 0, 0.002f);
    ShadowProjection b(CameraMatrices(moved, 540, 960), cam.nearClip, 40.0f, {0.5f, -1, -0.3f}, 2048);
    Vec4 pa = a.ViewProjection() * Vec4(0, 0, 0, 1), pb = b.ViewProjection() * Vec4(0, 0, 0, 1);
    float texelsX = (pb.x - pa.x) * 1024.0f, texelsY = (pb.y - pa.y) * 1024.0f;
    EXPECT_NEAR(texelsX, std::round(texelsX), 1e-2f);
    EXPECT_NEAR(texelsY, std::round(texelsY), 1e-2f);
}
