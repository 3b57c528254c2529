/*
 * Checks how interface elements get their rectangles, scale, fill and drawing order, mostly
 * against numbers worked out by hand. The layout tests build elements under a ready-made screen
 * canvas and ask the interface system to place them, once in canvas units with y up and once in
 * window pixels with y down. Rectangles are asked for again after a transform or the window
 * changes, without stepping the world in between. The last test builds its own world, because a
 * world-space canvas gets its position and rotation from running frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTestScreen.h"

using namespace ember;
using namespace ember::test;

namespace {

using UiLayoutRects = UiScreen;

// The canvas is 1080 by 1920 units and the window starts at half that size. The box hangs from the
// top left, so its top is 1920 - 40 = 1880 and its bottom 1780; in pixels the top is (1920 - 1880)
// * 0.5 = 20.
TEST_F(UiLayoutRects, CornersPanelsAndBarsLandWhereTheirAnchorsSay) {
    GameObject* root = &canvas->gameObject();
    GameObject* hud = Element("MoneyBox", root);
    hud->GetComponent<RectTransform>()->Pin({0, 1}, {40, -40}, {300, 100});  // top-left corner
    GameObject* panel = Element("Panel", root);
    panel->GetComponent<RectTransform>()->Pin({0.5f, 0.5f}, {0, 0}, {800, 600});
    GameObject* bar = Element("Bar", panel);
    bar->GetComponent<RectTransform>()->Stretch({20, 20}, {20, 20});
    GameObject* label = world.CreateObject("Label", &bar->transform());  // no rect: fills the bar

    EXPECT_EQ(ui.Place(*hud).rect, (UiRect{{40, 1780}, {340, 1880}}));
    EXPECT_EQ(ui.WindowRect(*hud), (UiRect{{20, 20}, {170, 70}})) << "window pixels, y down";
    EXPECT_EQ(ui.Place(*panel).rect, (UiRect{{140, 660}, {940, 1260}}));
    EXPECT_EQ(ui.Place(*bar).rect, (UiRect{{160, 680}, {920, 1240}}));
    EXPECT_EQ(ui.Place(*label).rect, ui.Place(*bar).rect);

    // A scaled panel shrinks about its pivot and takes its children along (a pop-up tween).
    panel->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(ui.Place(*panel).rect, (UiRect{{340, 810}, {740, 1110}}));
    EXPECT_EQ(ui.Place(*bar).rect, (UiRect{{350, 820}, {730, 1100}}));
    // Local position moves an element on top of its anchors (a pop-up rising).
    hud->transform().localPosition = {0, -30, 0};
    EXPECT_EQ(ui.Place(*hud).rect, (UiRect{{40, 1750}, {340, 1850}}));

    // The window grows: the corner box stays in the corner, the panel in the middle.
    ui.SetWindowSize({1080, 1920});
    EXPECT_EQ(ui.WindowRect(*hud), (UiRect{{40, 70}, {340, 170}}));
}

TEST_F(UiLayoutRects, ScreenCanvasScalesToTheWindowByWidthHeightOrBetween) {
    struct Case {
        Vec2 window;
        float match;
        float scale;
    };
    // Match 0 follows the width, 1 the height, and values between blend the two ratios by powers,
    // not by a plain average. For 720 by 1920 the ratios are 0.667 and 1, and halfway gives the
    // square root of 0.667, about 0.816, where an average would give 0.833.
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 1920}, 0.0f, 1.0f},
        {{1920, 1080}, 0.0f, 1920.0f / 1080},
        {{1920, 1080}, 1.0f, 0.5625f},
        {{1920, 1080}, 0.5f, 1.0f},
        {{720, 1920}, 0.5f, std::sqrt(720.0f / 1080)},
    };
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(c.window), c.scale, 1e-5f)
            << c.window.x << "x" << c.window.y << " match " << c.match;
        // The canvas size times its scale must give back the window on both axes, even when the
        // shapes differ: 1920 by 1080 matched by width is 1080 by 607.5 units.
        Vec2 size = canvas->Size(c.window);
        EXPECT_NEAR(size.x * c.scale, c.window.x, 1e-2f);
        EXPECT_NEAR(size.y * c.scale, c.window.y, 1e-2f);
    }
}

TEST_F(UiLayoutRects, ImageFillAndTextAlignment) {
    auto* bar = Element("Fill", &canvas->gameObject())->AddComponent<Image>();
    UiRect full{{0, 0}, {200, 40}};
    // A quarter of the width 200 is 50, of the height 40 is 10, and of a full turn is 90 degrees.
    // The filled part grows from the rectangle's minimum corner.
    bar->fillAmount = 0.25f;
    EXPECT_EQ(bar->FilledRect(full), (UiRect{{0, 0}, {50, 40}}));
    bar->fillMethod = Image::FillMethod::Vertical;
    EXPECT_EQ(bar->FilledRect(full), (UiRect{{0, 0}, {200, 10}}));
    bar->fillMethod = Image::FillMethod::Radial;
    EXPECT_FLOAT_EQ(bar->FilledDegrees(), 90);
    // The field itself takes values outside 0 to 1; FillAmount() clamps them when read.
    bar->fillAmount = 1.5f;
    EXPECT_EQ(bar->FillAmount(), 1);
    bar->fillAmount = -0.5f;
    EXPECT_EQ(bar->FillAmount(), 0);

    auto* text = bar->gameObject().AddComponent<Text>();
    text->alignment = Text::Alignment::UpperLeft;
    // Alignment is read as a sign for each axis: -1 is left or lower, 1 is right or upper.
    EXPECT_EQ(text->HorizontalAlignment(), -1);
    EXPECT_EQ(text->VerticalAlignment(), 1);
    text->alignment = Text::Alignment::LowerRight;
    EXPECT_EQ(text->HorizontalAlignment(), 1);
    EXPECT_EQ(text->VerticalAlignment(), -1);
}

// The overlay is created before the price box but drawn after it, so the sorting order decides
// between canvases: the price box keeps its default below 1, then come 1 and 5. Within a canvas an
// element is followed by its children before the next sibling, and an inactive one is left out.
TEST_F(UiLayoutRects, DrawOrderIsSortingOrderThenParentsBeforeChildren) {
    GameObject* a = Element("A", &canvas->gameObject());
    Element("A1", a);
    GameObject* hidden = Element("Hidden", &canvas->gameObject());
    hidden->SetActive(false);
    GameObject* overlayRoot = world.CreateObject("Overlay");
    overlayRoot->AddComponent<Canvas>()->sortingOrder = 5;
    Element("Popup", overlayRoot);
    GameObject* worldRoot = world.CreateObject("PriceBox");
    worldRoot->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = 1;

    std::vector<std::string> order;
    ui.ForEachInDrawOrder(
        [&](const Canvas&, const GameObject& o, const UiPlacement&) { order.push_back(o.name); });
    EXPECT_EQ(order,
              (std::vector<std::string>{"PriceBox", "Canvas", "JoystickArea", "A", "A1", "Overlay", "Popup"}))
        << "the joystick's background is hidden until a thumb comes down";
}

// Facing the camera means taking on its rotation, not pointing at its position, so the bar is
// compared with the view's rotation. The camera object gets its pose from the virtual camera,
// which is why the view alone is placed.
TEST(UiWorldCanvas, FollowsItsObjectAndFacesTheMainCamera) {
    World world;
    world.CreateObject("Main Camera")->AddComponent<CameraBrain>();
    GameObject* view = world.CreateObject("View");
    view->transform().SetPosition({0, 10, -10});
    view->transform().SetRotation(math::FromEuler({45, 20, 0}));
    view->AddComponent<VirtualCamera>();
    GameObject* animal = world.CreateObject("Hog");
    GameObject* bar = world.CreateObject("HealthBar");
    auto* c = bar->AddComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::WorldSpace;
    c->follow = animal;
    c->followOffset = {0, 1.5f, 0};
    bar->AddComponent<RectTransform>()->sizeDelta = {200, 40};

    animal->transform().SetPosition({3, 0, 4});
    // The canvas is moved while the frame runs, so one is needed before its position can be
    // checked: (3, 0, 4) plus the offset gives (3, 1.5, 4).
    world.RunFrames(1);
    EXPECT_NEAR(glm::length(bar->transform().position() - Vec3(3, 1.5f, 4)), 0, 1e-5f);
    EXPECT_NEAR(math::Angle(bar->transform().rotation(), view->transform().rotation()), 0, 0.1f);
    // A world-space canvas is laid out around its own origin, so 200 by 40 spans -100 to 100 and
    // -20 to 20 wherever the object stands.
    EXPECT_EQ(world.System<UiSystem>().Place(*bar).rect, (UiRect{{-100, -20}, {100, 20}}));

    // The canvas still has its follow target set when that object goes; the next frame must cope
    // with this and keep the last position instead of jumping to the bare offset.
    Destroy(animal);
    world.RunFrames(1);
    EXPECT_NEAR(glm::length(bar->transform().position() - Vec3(3, 1.5f, 4)), 0, 1e-5f)
        << "stays where it was";
}

}  // namespace
