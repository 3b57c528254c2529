// The path follower: speed along the path, the four end-of-path behaviours, no path.
#include <gtest/gtest.h>

#include <memory>

#include "platform/path/BezierPath.h"
#include "platform/path/BezierPathFollower.h"
#include "platform/scene/World.h"

namespace ember {
namespace {

// Sets up a straight path and a separate walker whose follower has a speed but no path yet. Tests
// that want movement call SetPath themselves and then step the world.
class BezierPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<World>();
        GameObject* p = world->CreateObject("Path");
        // The offset tells world space from local space: a point at local x = 0 must come out at x
        // = 1.
        p->transform().localPosition = Vec3(1, 0, 0);
        path = p->AddComponent<BezierPath>();
        path->points = {Vec3(0, 0, 0), Vec3(0, 0, 5), Vec3(0, 0, 10)};  // straight, 10 m along +z
        walker = world->CreateObject("Walker");
        follower = walker->AddComponent<BezierPathFollower>();
        follower->speed = 2;
    }
    void Seconds(double s) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose a step.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world->Step(1.0 / 60);
    }
    Vec3 At() const { return walker->transform().position(); }

    std::unique_ptr<World> world;
    BezierPath* path = nullptr;
    // The world owns the object, so this pointer must not be followed once the walker has been
    // destroyed.
    GameObject* walker = nullptr;
    BezierPathFollower* follower = nullptr;
};

TEST_F(BezierPathTest, AStraightPathHasItsLengthAndItsPointsInWorldSpace) {
    EXPECT_NEAR(path->Length(), 10.0f, 1e-3f);
    const Vec3 mid = path->PointAtDistance(4);
    EXPECT_NEAR(mid.x, 1, 1e-4f);
    EXPECT_NEAR(mid.z, 4, 1e-2f);
    EXPECT_NEAR(path->PointAtDistance(-3).z, 0, 1e-4f);  // clamped to the ends
    EXPECT_NEAR(path->PointAtDistance(30).z, 10, 1e-4f);
}

TEST_F(BezierPathTest, ACurvedPathPassesThroughEveryPointSmoothly) {
    path->points = {Vec3(0, 0, 0), Vec3(3, 0, 3), Vec3(6, 0, 0)};
    // The points were written directly, so the path is told before its length is measured again.
    path->MarkChanged();
    const float length = path->Length();
    EXPECT_GT(length, 2 * std::sqrt(18.0f) - 0.01f);  // longer than the chords
    bool passedMiddle = false;
    for (float d = 0; d <= length; d += 0.05f) {
        const Vec3 p = path->PointAtDistance(d);
        // The middle point (3, 0, 3) is (4, 0, 3) in the world. Samples 0.05 m apart cannot step
        // over a window of 0.05 m to either side.
        if (std::abs(p.x - 4) < 0.05f && std::abs(p.z - 3) < 0.05f) passedMiddle = true;
    }
    EXPECT_TRUE(passedMiddle);
}

TEST_F(BezierPathTest, WithoutAPathTheFollowerStaysPut) {
    walker->transform().localPosition = Vec3(5, 0, 5);
    Seconds(1);
    EXPECT_EQ(At(), Vec3(5, 0, 5));
}

// One case of the end-of-path test; at 2 m/s the follower covers twice `seconds` in metres.
struct End {
    const char* name;
    EndOfPathInstruction instruction;
    double seconds;
    float z;  // where it is then (metres along the path)
    bool alive;
};

class PathEndTest : public BezierPathTest, public ::testing::WithParamInterface<End> {};

TEST_P(PathEndTest, MovesAtItsSpeedAndDoesWhatItIsToldAtTheEnd) {
    const End& c = GetParam();
    follower->endOfPathInstruction = c.instruction;
    follower->SetPath(path);
    // The reference is taken before stepping because it turns false when the object is destroyed,
    // which the raw pointer cannot show.
    Ref<GameObject> alive(walker);
    Seconds(c.seconds);
    EXPECT_EQ(static_cast<bool>(alive), c.alive);
    if (c.alive) {
        EXPECT_NEAR(At().z, c.z, 0.05f);
        EXPECT_NEAR(At().x, 1, 1e-3f);
    }
}

// Six seconds make 12 m on a 10 m path: looping leaves the walker at 2, turning back at 8.
// Stopping holds it at 10 even after 16 m worth of time. The z of the destroyed case is not read.
INSTANTIATE_TEST_SUITE_P(Cases, PathEndTest,
                         ::testing::Values(End{"Halfway", EndOfPathInstruction::Stop, 2.5, 5, true},
                                           End{"StopsAtTheEnd", EndOfPathInstruction::Stop, 8, 10, true},
                                           End{"LoopsToTheStart", EndOfPathInstruction::Loop, 6, 2, true},
                                           End{"TurnsBack", EndOfPathInstruction::Reverse, 6, 8, true},
                                           End{"DestroysItself", EndOfPathInstruction::Destroy, 6, 0, false}),
                         [](const ::testing::TestParamInfo<End>& info) { return info.param.name; });

TEST_F(BezierPathTest, FacesTheWayItWalks) {
    follower->SetPath(path);
    Seconds(1);
    const Vec3 f = walker->transform().forward();
    EXPECT_NEAR(f.z, 1, 1e-3f);
}

}  // namespace
}  // namespace ember
