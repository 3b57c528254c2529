#include <gtest/gtest.h>

#include <cstring>

#include "platform/math/Math.h"

using namespace ember;

TEST(Math, EulerAppliesZThenXThenY) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right turns forward into right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // pitch first, then yaw
    };
    for (const auto& c : cases) {
        Vec3 r = math::FromEuler(c.euler) * c.in;
        EXPECT_NEAR(r.x, c.out.x, 1e-5f);
        EXPECT_NEAR(r.y, c.out.y, 1e-5f);
        EXPECT_NEAR(r.z, c.out.z, 1e-5f);
    }
}

TEST(Math, EulerRoundTrips) {
    const Vec3 samples[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {30, 0, 200}};
    for (Vec3 e : samples) {
        Quat q = math::FromEuler(e);
        Quat back = math::FromEuler(math::ToEuler(q));
        EXPECT_LT(math::Angle(q, back), 0.01f);
    }
}

// FromEuler leaves out the sine and cosine of zero angles and works a turn about one axis out
// directly; its quaternion must still be the product of the three AngleAxis turns to the bit
// (signs of zero included), since saved and replayed runs compare poses byte for byte.
TEST(Math, EulerIsTheProductOfItsAxisTurnsToTheBit) {
    const Vec3 samples[] = {{0, 0, 0},      {-0.0f, 0, 0},   {0, -0.0f, -0.0f}, {-25, 0, 0},
                            {25, 0, 0},     {0, 0, -12},     {0, -20, 0},       {90, 0, 0},
                            {0, 0, 90},     {-25, 0, 5},     {10, 20, 30},      {360, 0, 0},
                            {1e-40f, 0, 0}, {-1e-40f, 0, 0}, {180, -0.0f, 0},   {1e-30f, -1e-30f, 0}};
    auto expectSame = [](Vec3 e) {
        Quat expected = math::AngleAxis(e.y, math::Up) * math::AngleAxis(e.x, math::Right) *
                        math::AngleAxis(e.z, math::Forward);
        Quat q = math::FromEuler(e);
        EXPECT_EQ(std::memcmp(&q, &expected, sizeof q), 0)
            << e.x << " " << e.y << " " << e.z << ": " << q.w << " " << q.x << " " << q.y << " " << q.z;
    };
    for (Vec3 e : samples) expectSame(e);
    // Every axis alone over two turns each way, through the half turns where the cosine changes sign.
    for (int axis = 0; axis < 3; ++axis)
        for (float a = -720; a <= 720; a += 0.37f) {
            Vec3 e(0.0f);
            e[axis] = a;
            expectSame(e);
        }
}

TEST(Math, LookRotationPointsForward) {
    Quat q = math::LookRotation({1, 0, 1});
    Vec3 f = q * math::Forward;
    EXPECT_NEAR(f.x, 0.70710677f, 1e-5f);
    EXPECT_NEAR(f.z, 0.70710677f, 1e-5f);
}
