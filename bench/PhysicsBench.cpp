#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsSpace.h"

using namespace ember;

namespace {

constexpr float kStep = 0.02f;

// A hunting ground of trigger volumes (pick-ups, stations, ranges, herd areas) with animals
// walking through them: every animal is a kinematic body with a solid box, moved by its object
// every step, and pairs with the volumes it crosses.
struct TriggerField {
    PhysicsSpace space;
    std::vector<BodyId> animals;
    std::vector<Vec3> homes;
    std::size_t calls = 0;
    float time = 0;

    TriggerField(int volumes, int movers) {
        space.SetTriggerListener([this](const TriggerEvent&) { ++calls; });
        ColliderDesc ground;
        ground.shape = ColliderShape::Box({200, 1, 200});
        ground.pose.position = {0, -0.5f, 0};
        space.CreateCollider(ground);
        const int side = int(std::ceil(std::sqrt(float(volumes))));
        const float spacing = 2.5f;
        for (int i = 0; i < volumes; ++i) {
            ColliderDesc d;
            d.shape = (i % 3 == 0) ? ColliderShape::Sphere(0.8f) : ColliderShape::Box({1.5f, 1, 1.5f});
            d.pose.position = {(i % side - side / 2) * spacing, 0.5f, (i / side - side / 2) * spacing};
            d.isTrigger = true;
            space.CreateCollider(d);
        }
        for (int i = 0; i < movers; ++i) {
            BodyDesc b;
            b.type = BodyType::Kinematic;
            Vec3 home{std::fmod(i * 7.31f, float(side) * spacing) - side * spacing / 2, 0.5f,
                      std::fmod(i * 3.17f, float(side) * spacing) - side * spacing / 2};
            b.position = home;
            BodyId body = space.CreateBody(b);
            ColliderDesc c;
            c.shape = ColliderShape::Box({0.6f, 0.8f, 1.2f});
            c.pose.position = home;
            c.body = body;
            space.CreateCollider(c);
            animals.push_back(body);
            homes.push_back(home);
        }
    }

    void Step() {
        time += kStep;
        for (std::size_t i = 0; i < animals.size(); ++i) {
            float a = time * 0.8f + float(i);
            Vec3 p = homes[i] + Vec3(std::cos(a) * 3, 0, std::sin(a) * 3);
            space.SetBodyPose(animals[i], p, math::AngleAxis(a * math::kRad2Deg, math::Up));
        }
        space.Step(kStep);
    }
};

}  // namespace

// Budget: under 1 ms per fixed step for 2,000 volumes and 500 moving bodies.
static void BM_TriggerVolumesWithMovingBodies(benchmark::State& state) {
    TriggerField field(int(state.range(0)), int(state.range(1)));
    for (int i = 0; i < 50; ++i) field.Step();  // settle the broadphase
    field.calls = 0;
    for (auto _ : state) field.Step();
    state.counters["pairs"] = double(field.space.TriggerPairCount());
    state.counters["calls/step"] = double(field.calls) / double(state.iterations());
}
BENCHMARK(BM_TriggerVolumesWithMovingBodies)->Args({2000, 500})->Unit(benchmark::kMicrosecond);
