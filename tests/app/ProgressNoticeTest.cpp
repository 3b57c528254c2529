/*
 * Draws the notice at a portrait, a landscape and a tiny window size and checks the commands it
 * leaves in the frame: a box first, then its text.
 */
#include <gtest/gtest.h>

#include <variant>

#include "app/ProgressNotice.h"

using namespace ember;

namespace {

TEST(ProgressNotice, ABannerNearTheTopCentreInsideEveryWindow) {
    for (auto [width, height] : {std::pair{540, 960}, std::pair{1920, 1080}, std::pair{200, 120}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        RenderFrame frame;
        ProgressNotice::Draw(frame, "Progress is not being saved", width, height);
        ASSERT_EQ(frame.ui.size(), 2u);
        const auto& box = std::get<RenderFrame::UiRect>(frame.ui[0]);
        const auto& text = std::get<RenderFrame::UiText>(frame.ui[1]);
        EXPECT_EQ(text.text, "Progress is not being saved");
        EXPECT_GE(box.position.x, 0);
        EXPECT_LE(box.position.x + box.size.x, width);
        // The whole box stays in the top third: in the 200x120 window its lower edge must lie
        // above 40.
        EXPECT_LT(box.position.y + box.size.y, height / 3.0f);
        EXPECT_NEAR(box.position.x + box.size.x * 0.5f, width * 0.5f, 0.5f);
        EXPECT_NEAR(text.position.y, box.position.y + box.size.y * 0.5f, 0.5f);
    }
}

}  // namespace
