/*
 * Builds scenes in memory and checks what they put into a RenderFrame, without opening a window or
 * drawing. Components hold the state, the World advances it, and RenderSystem::BuildFrame collects
 * it into the frame that the assertions read. Most tests share a fixture with one World and one
 * frame that is rebuilt many times, so the counts also show that a build replaces the earlier
 * contents. Particle effects change only as the world runs frames, while edits to renderers,
 * lights and contributors show at the next build.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneLighting.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"

using namespace ember;

namespace {

// The world owns the objects; the pointers the helpers return last only until that object is
// destroyed or the test ends.
struct RenderScene : testing::Test {
    World world;
    RenderFrame frame;

    // Runs before each test in the same process, so registering the types again must do no harm.
    // Loading a scene by type name depends on it.
    void SetUp() override { RegisterRenderTypes(); }
    // Collects the present state without stepping the world. A test that needs time to pass must
    // run frames first.
    void Build() { world.System<RenderSystem>().BuildFrame(frame, 540, 960); }
    MeshRenderer* Shape(const std::string& name, PrimitiveMesh mesh, Rgba8 colour,
                        Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->materials = {Material{"", colour}};
        return r;
    }
    // Set up on an inactive object, as the scene loader does, then switched on.
    ParticleEffect* Effect(bool playOnAwake, const std::function<void(ParticleEffect&)>& setup = {}) {
        GameObject* o = world.CreateObject("fx");
        // Switching the object on is what starts a playOnAwake effect, so its burst, rate and
        // duration must be in place by then. Adding the component to an active object would let it
        // start with the defaults.
        o->SetActive(false);
        auto* e = o->AddComponent<ParticleEffect>();
        e->playOnAwake = playOnAwake;
        // Calling an empty std::function throws, and the default argument is an empty one.
        if (setup) setup(*e);
        o->SetActive(true);
        return e;
    }
};

constexpr Rgba8 kRed{200, 40, 40, 255}, kWhite{255, 255, 255, 255}, kBlue{40, 40, 200, 255};

}  // namespace

// A renderer is drawn while it is enabled on an active object, at its world pose, in the colours
// of its material slots.
TEST_F(RenderScene, RenderersShowWhileLiveAtTheirWorldPose) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 2};
    MeshRenderer* r = Shape("box", PrimitiveMesh::Capsule, kRed, &parent->transform());
    r->transform().localPosition = {0, 1, 0};
    r->materials.push_back({"top", kBlue});
    r->castShadows = false;
    Build();
    ASSERT_EQ(frame.meshes.size(), 1u);
    const auto& m = frame.meshes[0];
    EXPECT_EQ(m.mesh, PrimitiveMesh::Capsule);
    // Column 3 of the matrix is the translation. The parent's scale doubles the child's local y of
    // 1 to 2, then its position adds x = 10, which gives (10, 2, 0).
    EXPECT_EQ(Vec3(m.model[3]), Vec3(10, 2, 0));
    // Column 0 is the local x axis in world space, so its length is the x scale, here the 2
    // inherited from the parent.
    EXPECT_FLOAT_EQ(glm::length(Vec3(m.model[0])), 2.0f);
    EXPECT_EQ(m.colour, kRed);
    EXPECT_EQ(m.detailColour, kBlue);
    EXPECT_FALSE(m.castShadows);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t shown;
    };
    // The steps build on each other: each one starts from the state the previous one left.
    // Destroying must come last, because the lambdas hold raw pointers to the parent and the
    // renderer.
    const Step steps[] = {
        {"disabled", [&] { r->SetEnabled(false); }, 0},
        {"enabled again", [&] { r->SetEnabled(true); }, 1},
        {"parent inactive", [&] { parent->SetActive(false); }, 0},
        {"parent active", [&] { parent->SetActive(true); }, 1},
        {"destroyed",
         [&] {
             world.Destroy(parent);
             // The count is taken after one step, so the renderer has to be gone by then, not at
             // the moment of the Destroy call.
             world.Step(1.0 / 60);
         },
         0},
    };
    for (const Step& s : steps) {
        s.act();
        Build();
        EXPECT_EQ(frame.meshes.size(), s.shown) << s.what;
    }
}

// The hit flash: copy the list, change slot 0, assign it back; one material colours every slot,
// an empty list shows white.
TEST_F(RenderScene, MaterialListsAreCopiedChangedAndAssignedBack) {
    MeshRenderer* r = Shape("hog", PrimitiveMesh::Sphere, kRed);
    std::vector<Material> list = r->materials;
    list[0].colour = kWhite;
    EXPECT_EQ(r->SlotColour(0), kRed) << "the copy is not the renderer's list";
    r->materials = list;
    Build();
    EXPECT_EQ(frame.meshes[0].colour, kWhite);
    // With a single material, the detail colour falls back to slot 0 instead of keeping a colour
    // of its own.
    EXPECT_EQ(frame.meshes[0].detailColour, kWhite);
    r->materials.clear();
    EXPECT_EQ(r->SlotColour(0), kWhite);
    // Slot 7 lies past the end of a list that is now empty, so the lookup has to answer without
    // indexing it.
    EXPECT_EQ(r->SlotColour(7), kWhite);
}

// Renderers that look alike share one list; whatever changes one renderer's list (assigning,
// push_back, clear) leaves the others as they were.
TEST_F(RenderScene, RenderersThatLookAlikeShareOneListAndChangeAlone) {
    MeshRenderer* a = Shape("a", PrimitiveMesh::Cube, kRed);
    MeshRenderer* b = Shape("b", PrimitiveMesh::Cube, kRed);
    MeshRenderer* c = Shape("c", PrimitiveMesh::Cube, kRed);
    // Compares addresses, not contents: two equal but separate lists would fail here.
    EXPECT_EQ(&a->materials.Unwrap(), &b->materials.Unwrap());
    std::vector<Material> flash = a->materials;
    flash[0].colour = kWhite;
    a->materials = flash;
    b->materials.push_back({"top", kBlue});
    c->materials.clear();
    // Created after the other three have changed their lists. Had one of them written into the
    // shared list in place, this renderer would not come out red.
    const MeshRenderer* d = Shape("d", PrimitiveMesh::Cube, kRed);
    // One row per renderer, a to d, with the colours of slots 0 and 1. Only b has a second
    // material, so only b differs between the slots; c shows white because its list is empty.
    const Rgba8 shown[][2] = {{kWhite, kWhite}, {kRed, kBlue}, {kWhite, kWhite}, {kRed, kRed}};
    const MeshRenderer* renderers[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(renderers[i]->SlotColour(0), shown[i][0]) << i;
        EXPECT_EQ(renderers[i]->SlotColour(1), shown[i][1]) << i;
    }
}

TEST_F(RenderScene, SceneDataSetsMeshAndMaterialsAndClonesCopyThem) {
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneText(world, R"({"objects": [
        {"name": "Patty", "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "castShadows": false,
            "materials": [{"name": "Raw", "colour": "#d06a5a"}, {"name": "Bun", "colour": [240, 200, 120, 255]}]}]}
    ]})",
                                           "scene.json", error))
        << error;
    auto* r = world.Find("Patty")->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, PrimitiveMesh::Cylinder);
    ASSERT_EQ(r->materials.size(), 2u);
    EXPECT_EQ(r->materials[0].name, "Raw");
    // Six hex digits carry no alpha, so it is filled in as 255; the array form of the next
    // material spells it out.
    EXPECT_EQ(r->materials[0].colour, (Rgba8{0xd0, 0x6a, 0x5a, 255}));
    EXPECT_EQ(r->materials[1].colour, (Rgba8{240, 200, 120, 255}));

    GameObject* clone = world.Instantiate(r->gameObject());
    auto* copy = clone->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->materials, r->materials);
    EXPECT_EQ(copy->mesh, PrimitiveMesh::Cylinder);
    Build();
    // The loaded object and its clone each give one mesh.
    EXPECT_EQ(frame.meshes.size(), 2u);

    // An unknown mesh name must fail the load, and the message must name both the field and the
    // bad value so that a scene author can find it.
    EXPECT_FALSE(SceneLoader::LoadSceneText(world, R"({"objects": [
        {"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})",
                                            "bad.json", error));
    EXPECT_NE(error.find("mesh"), std::string::npos) << error;
    EXPECT_NE(error.find("Teapot"), std::string::npos) << error;
}

// Bursts leave at Play, streams at their rate over the cycle; an effect plays until it stopped
// emitting and its last particle died.
TEST_F(RenderScene, ParticleEffectsEmitLiveAndEnd) {
    struct Case {
        const char* what;
        int burst;
        float rate, duration, lifetime;
        bool loop;
        int maxParticles;
        int framesRun;                  // at 1/60 s
        std::size_t expectedParticles;  // alive after framesRun
        bool playing;
    };
    // At 1/60 s a frame, 20 frames are 0.33 s, inside the 0.5 s lifetime, and 40 are 0.67 s, past
    // it. A rate of 30 gives 30 particles after 60 frames, and still 30 after 120 when the cycle
    // lasts 1 s, since they live for 5 s. The looping case ends at 1.5 s: the burst from 1.0 s
    // died at 1.2 s, so the five expected belong to the cycle that starts there.
    const Case cases[] = {
        {"burst at play", 12, 0, 1, 1, false, 200, 0, 12, true},
        {"burst lives its lifetime", 12, 0, 0.1f, 0.5f, false, 200, 20, 12, true},
        {"burst over", 12, 0, 0.1f, 0.5f, false, 200, 40, 0, false},
        {"stream at its rate", 0, 30, 2, 5, false, 200, 60, 30, true},
        {"stream ends with its cycle", 0, 30, 1, 5, false, 200, 120, 30, true},
        {"looping keeps emitting", 5, 0, 0.5f, 0.2f, true, 200, 90, 5, true},
        {"capped", 500, 0, 1, 1, false, 50, 0, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Does not play by itself, so the fields can still be set on the active object before
        // Play.
        ParticleEffect* e = Effect(false);
        e->burst = c.burst;
        e->rate = c.rate;
        e->duration = c.duration;
        e->lifetime = c.lifetime;
        // Without variation all particles of a burst die together, which the exact counts rely on.
        e->lifetimeVariation = 0;
        e->loop = c.loop;
        e->maxParticles = c.maxParticles;
        e->Play();
        world.RunFrames(c.framesRun, 1.0 / 60);
        // One particle of slack, because an emission or a cycle's end can fall on either side of a
        // frame boundary.
        EXPECT_NEAR(static_cast<double>(e->particles().size()), static_cast<double>(c.expectedParticles),
                    1.0);
        EXPECT_EQ(e->isPlaying(), c.playing);
        // The cases share one world; removing the effect keeps it from running on through the next
        // case.
        world.Destroy(&e->gameObject());
        world.Step(1.0 / 60);
    }
}

TEST_F(RenderScene, StoppedEffectFinishesAndDisabledEffectVanishes) {
    ParticleEffect* e = Effect(true, [](ParticleEffect& fx) {  // plays when switched on
        fx.rate = 50;
        fx.duration = 10;
        fx.lifetime = 0.5f;
        fx.gravity = 10;
        // With no launch speed, gravity alone decides the sign of y checked below.
        fx.speed = 0;
    });
    EXPECT_TRUE(e->isEmitting());
    // Half a second at 50 a second emits about 25 particles, well above the 10 asked for.
    world.RunFrames(30, 1.0 / 60);
    std::size_t alive = e->particles().size();
    EXPECT_GT(alive, 10u);
    e->Stop();
    EXPECT_FALSE(e->isEmitting());
    EXPECT_TRUE(e->isPlaying()) << "live particles keep it playing";
    // These frames also give the youngest particles time to fall below their starting height
    // before it is checked.
    world.RunFrames(5, 1.0 / 60);
    EXPECT_LE(e->particles().size(), alive) << "no new particles after Stop";
    for (const auto& p : e->particles()) EXPECT_LT(p.position.y, 0.0f) << "gravity pulls them down";
    // Together with the five frames above, this is 0.75 s after Stop, longer than the 0.5 s
    // lifetime.
    world.RunFrames(40, 1.0 / 60);
    EXPECT_FALSE(e->isPlaying());

    // No frame runs between Play and the build, so only the opening burst can be there and the
    // stream has added nothing yet.
    e->Play();
    Build();
    EXPECT_EQ(frame.particles.size(), static_cast<std::size_t>(e->burst));
    e->gameObject().SetActive(false);
    Build();
    EXPECT_TRUE(frame.particles.empty());
    // Unlike Stop, which lets live particles finish, switching the object off ends the effect at
    // once.
    EXPECT_FALSE(e->isPlaying());
}

// Effects draw from their own random streams: the same scene gives the same particles, and
// playing effects never changes the game's random numbers.
TEST(RenderSceneDeterminism, EffectsRepeatAndLeaveTheGameRandomAlone) {
    auto run = [](bool withEffect, std::vector<Vec3>& positions) {
        // Each run gets a new world made from the same number, so the effect is the only
        // difference between runs.
        World world(7);
        if (withEffect) {
            GameObject* o = world.CreateObject("fx");
            o->SetActive(false);
            auto* e = o->AddComponent<ParticleEffect>();
            e->spread = 180;
            e->burst = 20;
            o->SetActive(true);
        }
        world.RunFrames(10, 1.0 / 60);
        if (withEffect)
            for (const auto& p : world.FindObjectOfType<ParticleEffect>()->particles())
                positions.push_back(p.position);
        // The hash stands for the state of the game's generator; a single extra draw by an effect
        // would be expected to change it.
        return world.random().StateHash();
    };
    std::vector<Vec3> a, b, none;
    std::uint64_t withEffect = run(true, a), withoutEffect = run(false, none);
    run(true, b);
    // Guards the comparison below: two empty lists would be equal as well.
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(withEffect, withoutEffect);
}

TEST_F(RenderScene, LightingAndContributorsShapeTheFrame) {
    GameObject* sun = world.CreateObject("sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // pointing straight down
    auto* lighting = sun->AddComponent<SceneLighting>();
    lighting->fogStart = 5;
    lighting->sunColour = kRed;
    RenderSystem& system = world.System<RenderSystem>();
    system.camera.position = {1, 2, 3};
    int normal = 0, debug = 0;
    // Counts its calls and covers the whole frame with one rectangle, so the size passed to
    // BuildFrame can be read back from the UI list.
    system.AddContributor([&](RenderFrame& f, int w, int h) {
        ++normal;
        f.AddRect(
            {{0, 0}, {static_cast<float>(w), static_cast<float>(h)}, {}, 0, RenderFrame::Fill::None, 1});
    });
    // The second argument marks a contributor that is called only while debugView is on.
    int debugId = system.AddContributor([&](RenderFrame&, int, int) { ++debug; }, true);
    Build();
    EXPECT_NEAR(frame.sun.direction.y, -1.0f, 1e-5f);
    EXPECT_EQ(frame.sun.colour, kRed);
    EXPECT_EQ(frame.environment.fogStart, 5.0f);
    EXPECT_EQ(frame.camera.position, Vec3(1, 2, 3));
    ASSERT_EQ(frame.ui.size(), 1u);
    EXPECT_EQ(std::get<RenderFrame::UiRect>(frame.ui[0]).size, Vec2(540, 960));
    EXPECT_EQ(debug, 0);
    system.debugView = true;
    Build();
    EXPECT_EQ(debug, 1);
    // debugView stays on for the third build, so a debug count that remains at 1 is due to the
    // removal alone. The ordinary contributor has run in all three builds.
    system.RemoveContributor(debugId);
    lighting->SetEnabled(false);
    Build();
    EXPECT_EQ(debug, 1);
    EXPECT_EQ(normal, 3);
    EXPECT_EQ(frame.environment.fogStart, RenderFrame::Environment{}.fogStart) << "back to the defaults";
}
