/*
 * Builds a fixed island out of primitive shapes and draws a sample HUD over it. Build aims the
 * camera, adds the sun, creates the island's objects once and then registers two callbacks with
 * the render system. One callback adds the labels and HUD to the frame it is given, the other adds
 * debug outlines. The class keeps no state of its own, so the labels find the grill and hogs
 * through the same constants that placed them, and HUD sizes are worked out again from the window
 * size on each call.
 */
#include "platform/render/DemoScene.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DebugShapes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneLighting.h"
#include "platform/scene/World.h"

namespace ember {

namespace {
constexpr Rgba8 kSand{232, 204, 148, 255};
constexpr Rgba8 kWater{52, 150, 190, 255};
// Alpha below 255 puts this shape among the see-through ones, so the sea's colour shows under it.
constexpr Rgba8 kShallows{120, 214, 220, 110};
constexpr Rgba8 kTrunk{130, 88, 58, 255};
constexpr Rgba8 kLeaves{70, 138, 72, 255};
constexpr Rgba8 kLeavesLight{96, 162, 78, 255};
constexpr Rgba8 kRock{150, 146, 140, 255};
constexpr Rgba8 kCrate{204, 134, 70, 255};
constexpr Rgba8 kCrateLid{226, 166, 96, 255};
constexpr Rgba8 kShirt{228, 104, 58, 255};
constexpr Rgba8 kTrousers{92, 84, 120, 255};
constexpr Rgba8 kSkin{244, 196, 150, 255};
constexpr Rgba8 kHog{236, 150, 150, 255};
constexpr Rgba8 kGrill{70, 62, 60, 255};
constexpr Rgba8 kEmber{255, 140, 40, 255};
constexpr Rgba8 kMoney{96, 186, 96, 255};
constexpr Rgba8 kMoneyBand{236, 222, 150, 255};
constexpr Rgba8 kPanel{44, 32, 28, 190};

// Shared by Island, which places the objects, and Labels, which hangs quads above them, so a label
// follows when a position changes here. The embers have their own coordinates and must be moved
// along with the grill.
constexpr Vec3 kGrillAt{-3.2f, 0.5f, 0.8f};
constexpr Vec3 kHogs[] = {{-2.2f, 0.45f, 2.0f}, {1.6f, 0.45f, 3.4f}};

// The HUD is laid out for a 1080-pixel short side and scaled to the window's.
float UiScale(int width, int height) {
    // The shorter side decides, so portrait and landscape windows get the same scale: 1920x1080
    // and 1080x1920 both give 1, 540x960 gives 0.5.
    return static_cast<float>(std::min(width, height)) / 1080.0f;
}

// Scale multiplies the mesh's own size, which differs by shape: cubes, spheres and cones are 1
// high, cylinders and capsules 2, and the plane is 10 wide. A cylinder with a y scale of 0.5 is
// therefore 1 high.
GameObject* Shape(World& w, const char* name, PrimitiveMesh mesh, Vec3 position, Vec3 scale, Rgba8 colour,
                  Vec3 euler = {0, 0, 0}, Rgba8 detail = {0, 0, 0, 0}, bool castShadows = true) {
    GameObject* o = w.CreateObject(name);
    o->transform().localPosition = position;
    o->transform().SetLocalEulerAngles(euler);
    o->transform().localScale = scale;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->materials = {Material{"", colour}};
    // Zero alpha, the default, means no second colour. Otherwise the detail colour goes to slot 1:
    // a cube's top, a cylinder's two ends or a capsule's upper half.
    if (detail.a > 0) r->materials.push_back({"", detail});
    r->castShadows = castShadows;
    return o;
}
}  // namespace

void DemoScene::Build(World& world) {
    RenderSystem& system = world.System<RenderSystem>();
    system.camera.position = {0, 15.5f, -14.0f};
    // The direction is taken from the camera's position, so the position has to be set first.
    system.camera.rotation = math::LookRotation(Vec3(0, 0.2f, 2.2f) - system.camera.position);
    system.camera.fieldOfView = 50.0f;

    GameObject* sun = world.CreateObject("Sun");
    sun->transform().localRotation = math::LookRotation({0.55f, -1.0f, -0.35f});
    sun->AddComponent<SceneLighting>()->sunIntensity = 1.05f;

    Island(world);
    system.AddContributor([](RenderFrame& frame, int width, int height) {
        Labels(frame);
        Hud(frame, width, height);
    });
    // The debug view outlines every shape that casts a shadow.
    system.AddContributor(
        [&world](RenderFrame& frame, int, int) {
            // The search runs on each call instead of once in Build, so shapes added or moved
            // later are outlined where they stand.
            for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
                if (r->castShadows)
                    DebugShapes::Box(frame, r->transform().LocalToWorld(), Vec3(0.5f), {255, 64, 200, 255});
        },
        true);
}

void DemoScene::Island(World& w) {
    using M = PrimitiveMesh;
    // Stands in for the detail colour where a call has to reach the castShadows argument behind
    // it.
    const Rgba8 none{0, 0, 0, 0};
    // Sea, shallows, beach and the grass on top.
    Shape(w, "Sea", M::Plane, {0, -0.35f, 0}, {30, 1, 30}, kWater, {}, none, false);
    // The tops step down outwards so that no two surfaces coincide. With a cylinder's half height
    // of 1 they lie at centre plus y scale: grass at 0, beach at -0.15, shallows at -0.3, and the
    // flat sea at -0.35.
    Shape(w, "Shallows", M::Cylinder, {0, -0.5f, 1.0f}, {19.0f, 0.2f, 19.0f}, kShallows, {}, none, false);
    Shape(w, "Beach", M::Cylinder, {0, -0.4f, 1.0f}, {15.5f, 0.25f, 15.5f}, kSand, {}, none, false);
    Shape(w, "Grass", M::Cylinder, {0, -0.3f, 1.0f}, {13.5f, 0.3f, 13.5f}, kSand, {}, kGrass, false);

    // Trees: a trunk and two cones of leaves.
    const Vec3 trees[] = {
        {-4.2f, 0, 4.5f}, {3.8f, 0, 6.2f}, {-5.0f, 0, -1.2f}, {1.2f, 0, 7.4f}, {5.2f, 0, 1.0f}};
    for (int i = 0; i < 5; ++i) {
        Vec3 p = trees[i];
        // Gives sizes 0.9, 1.02, 1.14, 0.9 and 1.02. Offsets and scales are both multiplied by s,
        // which keeps the parts joined at any size: the trunk spans 0 to s, the leaves 0.9s to
        // 2.5s and the crown 1.95s to 3.25s.
        float s = 0.9f + 0.12f * static_cast<float>(i % 3);
        float yaw = 20.0f * static_cast<float>(i);
        Shape(w, "Trunk", M::Cylinder, p + Vec3(0, 0.5f * s, 0), Vec3(0.35f, 0.5f, 0.35f) * s, kTrunk);
        Shape(w, "Leaves", M::Cone, p + Vec3(0, 1.7f * s, 0), Vec3(1.9f, 1.6f, 1.9f) * s, kLeaves,
              {0, yaw, 0});
        Shape(w, "Crown", M::Cone, p + Vec3(0, 2.6f * s, 0), Vec3(1.4f, 1.3f, 1.4f) * s, kLeavesLight,
              {0, yaw + 12, 0});
    }
    // Rocks and crates.
    Shape(w, "Rock", M::Sphere, {-2.6f, 0.2f, -2.8f}, {1.2f, 0.8f, 1.0f}, kRock, {0, 30, 0});
    Shape(w, "Pebble", M::Sphere, {-1.8f, 0.12f, -3.4f}, {0.6f, 0.45f, 0.6f}, kRock);
    Shape(w, "Crate", M::Cube, {2.8f, 0.45f, -1.6f}, {0.9f, 0.9f, 0.9f}, kCrate, {0, 15, 0}, kCrateLid);
    Shape(w, "Crate", M::Cube, {3.5f, 0.35f, -2.6f}, {0.7f, 0.7f, 0.7f}, kCrate, {0, -20, 0}, kCrateLid);
    // Rests on the first crate, whose top is at 0.45 + 0.45 = 0.9; this one's underside is at 1.2
    // - 0.3 = 0.9.
    Shape(w, "Crate", M::Cube, {2.9f, 1.2f, -1.7f}, {0.6f, 0.6f, 0.6f}, kCrate, {0, 40, 0}, kCrateLid);

    // The hunter: trousers and shirt on one capsule, a head, a hat and a bow.
    Shape(w, "Body", M::Capsule, {0, 0.8f, -0.5f}, {0.62f, 0.5f, 0.5f}, kTrousers, {}, kShirt);
    Shape(w, "Head", M::Sphere, {0, 1.65f, -0.5f}, {0.5f, 0.5f, 0.5f}, kSkin);
    Shape(w, "Brim", M::Cylinder, {0, 1.98f, -0.5f}, {0.56f, 0.05f, 0.56f}, kTrunk);
    Shape(w, "Hat", M::Cylinder, {0, 2.08f, -0.5f}, {0.34f, 0.1f, 0.34f}, kTrunk);
    Shape(w, "Bow", M::Cube, {0.42f, 0.9f, -0.35f}, {0.12f, 0.12f, 0.9f}, kTrunk, {-20, 0, 0});
    // Hogs lying in the grass.
    for (int i = 0; i < 2; ++i) {
        float yaw = i == 0 ? 70.0f : -35.0f;
        // Holds the yaw alone, without the 90 degree pitch that lays the capsule down, so the
        // snout's forward offset of 0.75 stays horizontal and lands past the body's end at 0.6.
        Quat r = math::FromEuler({0, yaw, 0});
        Shape(w, "Hog", M::Capsule, kHogs[i], {0.8f, 0.6f, 0.8f}, kHog, {90, yaw, 0});
        Shape(w, "Snout", M::Sphere, kHogs[i] + r * Vec3(0, 0.1f, 0.75f), {0.6f, 0.6f, 0.6f}, kHog);
    }
    // The grill with its embers and smoke.
    Shape(w, "Grill", M::Cube, kGrillAt, {1.6f, 1.0f, 1.0f}, kGrill);
    for (int i = 0; i < 3; ++i)
        Shape(w, "Ember", M::Cylinder, {-3.7f + 0.5f * i, 1.05f, 0.8f}, {0.35f, 0.05f, 0.35f}, kEmber, {},
              none, false);
    GameObject* smoke = w.CreateObject("Smoke");
    // Switched off until the effect's fields are filled in, so the object becomes active with its
    // final settings.
    smoke->SetActive(false);
    smoke->transform().localPosition = kGrillAt + Vec3(0, 0.8f, 0);
    auto* fx = smoke->AddComponent<ParticleEffect>();
    fx->loop = true;
    fx->burst = 0;
    fx->rate = 9;
    fx->lifetime = 1.8f;
    fx->speed = 1.4f;
    fx->spread = 12;
    fx->radius = 0.35f;
    fx->startSize = 0.4f;
    fx->endSize = 1.0f;
    fx->startColour = {236, 232, 226, 170};
    // Same colour as the start with zero alpha, so the smoke fades out without changing its tint.
    fx->endColour = {236, 232, 226, 0};
    smoke->SetActive(true);
    // A stack of money bundles.
    for (int i = 0; i < 4; ++i)
        Shape(w, "Money", M::Cube, {1.2f, 0.12f + 0.22f * i, -2.6f}, {0.7f, 0.2f, 0.4f}, kMoney,
              {0, 8.0f * i, 0}, kMoneyBand);
}

void DemoScene::Labels(RenderFrame& f) {
    RenderFrame::WorldQuad label;
    label.position = kGrillAt + Vec3(0, 2.4f, 0);
    label.size = {2.2f, 0.75f};
    label.cornerRadius = 0.3f;
    label.colour = {40, 30, 26, 200};
    f.AddWorldQuad(label);
    RenderFrame::WorldText name;
    name.text = "Grill";
    name.position = label.position;
    name.size = 0.55f;
    name.colour = {255, 236, 200, 255};
    f.AddWorldText(name);
    for (int i = 0; i < 2; ++i) {
        RenderFrame::WorldQuad back;
        back.position = kHogs[i] + Vec3(0, 1.1f, 0);
        back.size = {1.2f, 0.18f};
        back.cornerRadius = 0.09f;
        back.colour = {40, 30, 26, 200};
        f.AddWorldQuad(back);
        // Copies the backing so both share position, size and corners, and is added after it. The
        // fill then keeps the left part: 0.7 of 1.2 is 0.84 for the first hog, 0.42 for the
        // second.
        RenderFrame::WorldQuad bar = back;
        bar.colour = {236, 72, 60, 255};
        bar.fill = RenderFrame::Fill::Horizontal;
        bar.fillAmount = i == 0 ? 0.7f : 0.35f;
        f.AddWorldQuad(bar);
    }
}

// Hud places its money panel with this same function, so a check of the area cannot drift from
// what is drawn. At 1920x1080 the panel starts at (60, 70) and measures 420 by 130.
void DemoScene::HudTextArea(int width, int height, Vec2& min, Vec2& size) {
    float s = UiScale(width, height);
    min = {60 * s, 70 * s};
    size = {420 * s, 130 * s};
}

void DemoScene::Hud(RenderFrame& f, int width, int height) {
    float s = UiScale(width, height);
    Vec2 min, size;
    HudTextArea(width, height, min, size);

    // Money panel, top left.
    RenderFrame::UiRect panel;
    panel.position = min;
    panel.size = size;
    panel.cornerRadius = 36 * s;
    panel.colour = kPanel;
    f.AddRect(panel);
    RenderFrame::UiRect coin;
    coin.position = min + Vec2(22 * s, 22 * s);
    // The corner radius is half the side, which makes the square a circle. Its inset centres it in
    // the panel's height: 22 + 86 + 22 = 130.
    coin.size = {86 * s, 86 * s};
    coin.cornerRadius = 43 * s;
    coin.colour = {250, 196, 64, 255};
    f.AddRect(coin);
    RenderFrame::UiText money;
    money.text = "1,250";
    money.position = min + Vec2(size.x - 36 * s, size.y * 0.5f);
    // The pivot is the text's right edge at mid height, so a longer amount grows leftwards,
    // towards the coin.
    money.pivot = {1.0f, 0.5f};
    money.size = 84 * s;
    money.colour = kHudText;
    money.align = RenderFrame::Align::Right;
    money.shadow = true;
    f.AddText(money);

    // Meat counter, top right, with a radial cooking timer.
    RenderFrame::UiRect meat = panel;
    // Mirrors the money panel's margin of 60 at the right edge: a window 1920 wide at scale 1
    // gives x from 1560 to 1860.
    meat.position = {static_cast<float>(width) - 60 * s - 300 * s, min.y};
    meat.size = {300 * s, size.y};
    f.AddRect(meat);
    RenderFrame::UiRect timer;
    timer.position = meat.position + Vec2(22 * s, 22 * s);
    timer.size = {86 * s, 86 * s};
    timer.cornerRadius = 43 * s;
    timer.colour = {255, 150, 70, 255};
    timer.fill = RenderFrame::Fill::Radial;
    // Radial fill sweeps clockwise from twelve o'clock, so 0.65 covers 234 degrees.
    timer.fillAmount = 0.65f;
    f.AddRect(timer);
    // Inherits size, pivot, colour and shadow from the money text, so restyling that changes this
    // counter too.
    RenderFrame::UiText count = money;
    count.text = "12";
    count.position = meat.position + Vec2(meat.size.x - 36 * s, size.y * 0.5f);
    f.AddText(count);

    // Progress bar and hint, bottom.
    float barWidth = 760 * s, barY = static_cast<float>(height) - 300 * s;
    RenderFrame::UiRect bar;
    bar.position = {(static_cast<float>(width) - barWidth) * 0.5f, barY};
    bar.size = {barWidth, 56 * s};
    bar.cornerRadius = 28 * s;
    bar.colour = kPanel;
    f.AddRect(bar);
    RenderFrame::UiRect fill = bar;
    fill.colour = {255, 190, 70, 255};
    fill.fill = RenderFrame::Fill::Horizontal;
    fill.fillAmount = 0.6f;
    f.AddRect(fill);
    RenderFrame::UiText hint;
    hint.text = "Hunt, cook and sell!";
    hint.position = {static_cast<float>(width) * 0.5f, barY - 30 * s};
    // Bottom centre is the anchor, so the hint sits above the bar with a gap of 30 scaled pixels
    // whatever its text height.
    hint.pivot = {0.5f, 1.0f};
    hint.size = 64 * s;
    hint.colour = kHudText;
    hint.align = RenderFrame::Align::Center;
    hint.shadow = true;
    f.AddText(hint);
}

}  // namespace ember
