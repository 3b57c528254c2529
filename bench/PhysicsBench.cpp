#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSpace.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

using namespace ember;

namespace ember::bench {

// Counts the trigger calls an animal hears.
class BenchTriggerCounter : public Behaviour {
    EMBER_COMPONENT(BenchTriggerCounter)
  public:
    static inline std::size_t calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

EMBER_DEFINE_TYPE(BenchTriggerCounter)
void BenchTriggerCounter::Reflect(Reflector<BenchTriggerCounter>&) {}

}  // namespace ember::bench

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

namespace {

// The same field as scene objects: trigger volumes as objects with colliders, animals as objects
// with a kinematic Rigidbody, a BoxCollider and a behaviour that hears the trigger calls. One
// fixed step of the physics world: bringing 2,500 colliders and 500 bodies in line with their
// objects, simulating, and calling the behaviours of both sides of every pair.
struct TriggerScene {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    std::vector<GameObject*> animals;
    std::vector<Vec3> homes;
    float time = 0;

    TriggerScene(int volumes, int movers) {
        GameObject* ground = world.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->settings.shape.size = {200, 1, 200};
        const int side = int(std::ceil(std::sqrt(float(volumes))));
        const float spacing = 2.5f;
        for (int i = 0; i < volumes; ++i) {
            GameObject* o = world.CreateObject("Volume");
            o->transform().SetPosition(
                {(i % side - side / 2) * spacing, 0.5f, (i / side - side / 2) * spacing});
            if (i % 3 == 0) {
                auto* s = o->AddComponent<SphereCollider>();
                s->settings.shape.radius = 0.8f;
                s->settings.isTrigger = true;
            } else {
                auto* b = o->AddComponent<BoxCollider>();
                b->settings.shape.size = {1.5f, 1, 1.5f};
                b->settings.isTrigger = true;
            }
        }
        for (int i = 0; i < movers; ++i) {
            Vec3 home{std::fmod(i * 7.31f, float(side) * spacing) - side * spacing / 2, 0.5f,
                      std::fmod(i * 3.17f, float(side) * spacing) - side * spacing / 2};
            GameObject* o = world.CreateObject("Animal");
            o->transform().SetPosition(home);
            o->AddComponent<Rigidbody>()->settings.isKinematic = true;
            o->AddComponent<BoxCollider>()->settings.shape.size = {0.6f, 0.8f, 1.2f};
            o->AddComponent<bench::BenchTriggerCounter>();
            animals.push_back(o);
            homes.push_back(home);
        }
    }

    void Step() {
        time += kStep;
        for (std::size_t i = 0; i < animals.size(); ++i) {
            float a = time * 0.8f + float(i);
            animals[i]->transform().SetPositionAndRotation(
                homes[i] + Vec3(std::cos(a) * 3, 0, std::sin(a) * 3),
                math::AngleAxis(a * math::kRad2Deg, math::Up));
        }
        physics.FixedStep(kStep);
    }
};

}  // namespace

// Budget: under 1 ms per fixed step, scene objects and behaviour calls included.
static void BM_TriggerVolumesWithMovingBodiesAsSceneObjects(benchmark::State& state) {
    TriggerScene scene(int(state.range(0)), int(state.range(1)));
    for (int i = 0; i < 50; ++i) scene.Step();
    bench::BenchTriggerCounter::calls = 0;
    for (auto _ : state) scene.Step();
    state.counters["pairs"] = double(scene.physics.space().TriggerPairCount());
    state.counters["calls/step"] = double(bench::BenchTriggerCounter::calls) / double(state.iterations());
}
BENCHMARK(BM_TriggerVolumesWithMovingBodiesAsSceneObjects)->Args({2000, 500})->Unit(benchmark::kMicrosecond);
