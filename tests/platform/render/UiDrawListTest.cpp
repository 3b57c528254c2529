#include <gtest/gtest.h>

#include <variant>

#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace ember;

namespace {

constexpr Rgba8 kPanel{44, 32, 28, 190}, kGold{250, 196, 64, 255}, kCream{255, 248, 230, 255},
    kRed{236, 72, 60, 255};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}
void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// A portrait window of 540 x 960 (half the 1080 x 1920 reference: one window pixel is two
// canvas units) with a HUD: a money panel in the top-left corner holding a coin and its amount.
struct UiDrawListScreen : testing::Test {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    RenderFrame frame;
    GameObject* hud = nullptr;
    GameObject* panel = nullptr;
    Image* panelImage = nullptr;
    Image* coin = nullptr;
    Text* amount = nullptr;

    void SetUp() override {
        ui.SetWindowSize({540, 960});
        hud = world.CreateObject("HUD");
        hud->AddComponent<Canvas>()->referenceResolution = {1080, 1920};
        panel = Element("Money", hud);
        panel->GetComponent<RectTransform>()->Pin({0, 1}, {40, -60}, {400, 100});  // canvas units
        panelImage = panel->AddComponent<Image>();
        panelImage->color = kPanel;
        panelImage->sprite = "rounded";
        GameObject* c = Element("Coin", panel);
        c->GetComponent<RectTransform>()->Pin({0, 0.5f}, {20, 0}, {80, 80});
        coin = c->AddComponent<Image>();
        coin->color = kGold;
        coin->sprite = "circle";
        GameObject* a = Element("Amount", panel);
        a->GetComponent<RectTransform>()->Stretch({0, 0}, {20, 0});
        amount = a->AddComponent<Text>();
        amount->text = "1,250";
        amount->fontSize = 64;
        amount->alignment = Text::Alignment::MiddleRight;
        amount->color = kCream;
        world.RunFrames(1);
    }

    GameObject* Element(const char* name, GameObject* parent) {
        GameObject* o = world.CreateObject(name, &parent->transform());
        o->AddComponent<RectTransform>();
        return o;
    }
    void Build(int width = 540, int height = 960) {
        world.System<RenderSystem>().BuildFrame(frame, width, height);
    }
};

}  // namespace

// The panel sits 20 px from the left and 30 px from the top of the window (40 and 60 canvas
// units), 200 x 50 px; a framebuffer twice the window's size (a high-density display) draws
// the same layout with twice the pixels. Text is anchored by its alignment; parents draw
// before children, an image before its element's text.
TEST_F(UiDrawListScreen, HudImagesAndTextLandOnTheirPixels) {
    for (int density : {1, 2}) {
        SCOPED_TRACE(density);
        const float k = static_cast<float>(density);
        Build(540 * density, 960 * density);
        ASSERT_EQ(frame.ui.size(), 3u);
        const auto* back = std::get_if<RenderFrame::UiRect>(&frame.ui[0]);
        const auto* disc = std::get_if<RenderFrame::UiRect>(&frame.ui[1]);
        const auto* label = std::get_if<RenderFrame::UiText>(&frame.ui[2]);
        ASSERT_TRUE(back && disc && label);

        ExpectNear(back->position, Vec2(20, 30) * k, "panel corner");
        ExpectNear(back->size, Vec2(200, 50) * k, "panel size");
        EXPECT_EQ(back->colour, kPanel);
        EXPECT_NEAR(back->cornerRadius, UiDrawList::kRoundedCorner * 0.5f * k, 1e-4f) << "rounded sprite";
        ExpectNear(disc->position, Vec2(30, 35) * k, "coin corner");
        ExpectNear(disc->size, Vec2(40, 40) * k, "coin size");
        EXPECT_NEAR(disc->cornerRadius, 20 * k, 1e-4f) << "a circle is round all the way";

        EXPECT_EQ(label->text, "1,250");
        ExpectNear(label->pivot, Vec2(1, 0.5f), "middle right of the block");
        ExpectNear(label->position, Vec2(210, 55) * k, "right edge less its inset, vertical middle");
        EXPECT_NEAR(label->size, 32 * k, 1e-4f) << "64 canvas units of line height";
        EXPECT_EQ(label->align, RenderFrame::Align::Right);
        EXPECT_EQ(label->colour, kCream);
        EXPECT_TRUE(label->shadow) << "light text over the world gets its shadow";
    }

    // Landscape: the canvas is laid out again for the new window (scale 1 with the default
    // half-and-half match), and the HUD keeps to its corner.
    ui.SetWindowSize({1920, 1080});
    Build(1920, 1080);
    ASSERT_EQ(frame.ui.size(), 3u);
    ExpectNear(std::get<RenderFrame::UiRect>(frame.ui[0]).position, Vec2(40, 60), "landscape corner");
    ExpectNear(std::get<RenderFrame::UiRect>(frame.ui[0]).size, Vec2(400, 100), "landscape size");
}

TEST_F(UiDrawListScreen, TextFollowsItsElementScale) {
    panel->transform().localScale = {2, 2, 1};
    Build();
    const auto* label = std::get_if<RenderFrame::UiText>(&frame.ui.back());
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->size, 64, 1e-3f) << "twice the line height";
    panel->transform().localScale = {0, 0, 1};  // hidden between pop-ups
    Build();
    for (const auto& element : frame.ui) EXPECT_FALSE(std::get_if<RenderFrame::UiText>(&element));
}

TEST_F(UiDrawListScreen, FillsAlignmentsAndWhatIsNotDrawn) {
    // Fill methods: horizontal and radial go to the renderer; vertical keeps the bottom part.
    panelImage->fillMethod = Image::FillMethod::Horizontal;
    panelImage->fillAmount = 0.25f;
    coin->fillMethod = Image::FillMethod::Radial;
    coin->fillAmount = 1.5f;  // tweens overshoot; the renderer gets it clamped
    Build();
    auto rect = [&](std::size_t i) { return std::get<RenderFrame::UiRect>(frame.ui[i]); };
    EXPECT_EQ(rect(0).fill, RenderFrame::Fill::Horizontal);
    EXPECT_FLOAT_EQ(rect(0).fillAmount, 0.25f);
    ExpectNear(rect(0).size, Vec2(200, 50), "the full rectangle: the renderer cuts it");
    EXPECT_EQ(rect(1).fill, RenderFrame::Fill::Radial);
    EXPECT_FLOAT_EQ(rect(1).fillAmount, 1.0f);
    panelImage->fillMethod = Image::FillMethod::Vertical;
    panelImage->fillAmount = 0.4f;
    Build();
    EXPECT_EQ(rect(0).fill, RenderFrame::Fill::None);
    ExpectNear(rect(0).position, Vec2(20, 60), "the top 60 % is left out");
    ExpectNear(rect(0).size, Vec2(200, 20), "the bottom 40 %");

    // Each alignment puts the matching point of the text's block on the matching point of the
    // element's rectangle (the amount spans x 20..210, y 30..80 px).
    struct Case {
        Text::Alignment alignment;
        Vec2 pivot, position;
        RenderFrame::Align align;
    };
    const Case cases[] = {
        {Text::Alignment::UpperLeft, {0, 0}, {20, 30}, RenderFrame::Align::Left},
        {Text::Alignment::MiddleCenter, {0.5f, 0.5f}, {115, 55}, RenderFrame::Align::Center},
        {Text::Alignment::LowerRight, {1, 1}, {210, 80}, RenderFrame::Align::Right},
        {Text::Alignment::LowerCenter, {0.5f, 1}, {115, 80}, RenderFrame::Align::Center},
    };
    amount->color = {40, 30, 20, 255};
    for (const Case& c : cases) {
        amount->alignment = c.alignment;
        Build();
        const auto& t = std::get<RenderFrame::UiText>(frame.ui[2]);
        ExpectNear(t.pivot, c.pivot, "pivot");
        ExpectNear(t.position, c.position, "anchor");
        EXPECT_EQ(t.align, c.align);
        EXPECT_FALSE(t.shadow) << "dark text sits on a panel, no shadow";
    }

    // Switched off in any way, or empty: not drawn. A canvas sorted above draws later.
    coin->SetEnabled(false);
    amount->text.clear();
    Build();
    EXPECT_EQ(frame.ui.size(), 1u);
    GameObject* overlay = world.CreateObject("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* dim = Element("Dim", overlay);
    dim->GetComponent<RectTransform>()->Stretch();
    dim->AddComponent<Image>()->color = {0, 0, 0, 128};
    hud->GetComponent<Canvas>()->sortingOrder = 9;
    Build();
    ASSERT_EQ(frame.ui.size(), 2u);
    EXPECT_EQ(std::get<RenderFrame::UiRect>(frame.ui[0]).colour, (Rgba8{0, 0, 0, 128}))
        << "sorted below the HUD";
    ExpectNear(std::get<RenderFrame::UiRect>(frame.ui[0]).size, Vec2(540, 960), "fills the screen");
    panel->SetActive(false);
    hud->GetComponent<Canvas>()->SetEnabled(false);
    Build();
    EXPECT_EQ(frame.ui.size(), 1u);
}

TEST_F(UiDrawListScreen, UnknownSpriteDrawsPlainWithOneWarningNamingTheImage) {
    LogCapture log;
    panelImage->sprite = "ring";
    Build();
    Build();
    EXPECT_FLOAT_EQ(std::get<RenderFrame::UiRect>(frame.ui[0]).cornerRadius, 0.0f);
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning)[0],
              "UI image HUD/Money: unknown sprite \"ring\" (known: rounded, pill, circle); drawn as a plain "
              "rectangle");
}

// A world canvas 2 x 0.4 m above a hog (200 x 40 canvas units at 1 cm each) with a health bar
// in its left half: the bar is a camera-facing quad at the world point of its centre, filled
// as the image says, and the canvas's own scale grows it. Screen canvases stay in the HUD list.
TEST_F(UiDrawListScreen, WorldBarsAndLabelsLandAtTheirWorldPoints) {
    GameObject* hog = world.CreateObject("Hog");
    hog->transform().SetPosition({3, 0, 5});
    GameObject* bars = world.CreateObject("Hog Bars");
    auto* canvas = bars->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->follow = hog;
    canvas->followOffset = {0, 2, 0};
    canvas->worldUnitsPerPixel = 0.01f;
    bars->AddComponent<RectTransform>()->sizeDelta = {200, 40};
    GameObject* health = Element("Health", bars);
    health->GetComponent<RectTransform>()->Pin({0, 0.5f}, {0, 0}, {100, 40});
    auto* bar = health->AddComponent<Image>();
    bar->color = kRed;
    bar->sprite = "pill";
    bar->fillAmount = 0.7f;
    GameObject* name = Element("Name", bars);
    name->GetComponent<RectTransform>()->Stretch();
    auto* label = name->AddComponent<Text>();
    label->text = "Hog";
    label->fontSize = 30;
    label->alignment = Text::Alignment::UpperCenter;
    world.RunFrames(1);  // the canvas follows the hog in the camera phase

    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        bars->transform().localScale = Vec3(scale);
        Build();
        EXPECT_EQ(frame.ui.size(), 3u) << "the HUD is still there";
        ASSERT_EQ(frame.worldUi.size(), 2u);
        const auto* quad = std::get_if<RenderFrame::WorldQuad>(&frame.worldUi[0]);
        const auto* text = std::get_if<RenderFrame::WorldText>(&frame.worldUi[1]);
        ASSERT_TRUE(quad && text);
        ExpectNear(quad->position, Vec3(3 - 0.5f * scale, 2, 5),
                   "the bar's centre, half a metre left of the hog");
        ExpectNear(quad->size, Vec2(1.0f, 0.4f) * scale, "size in metres");
        ExpectNear(quad->pivot, Vec2(0.5f, 0.5f), "centred on its point");
        EXPECT_EQ(quad->colour, kRed);
        EXPECT_EQ(quad->fill, RenderFrame::Fill::Horizontal);
        EXPECT_FLOAT_EQ(quad->fillAmount, 0.7f);
        EXPECT_NEAR(quad->cornerRadius, 0.2f * scale, 1e-5f);

        EXPECT_EQ(text->text, "Hog");
        ExpectNear(text->position, Vec3(3, 2 + 0.2f * scale, 5), "the top middle of the canvas");
        ExpectNear(text->pivot, Vec2(0.5f, 0.0f), "hangs from its top");
        EXPECT_NEAR(text->size, 0.3f * scale, 1e-5f);
        EXPECT_EQ(text->align, RenderFrame::Align::Center);
    }
}
