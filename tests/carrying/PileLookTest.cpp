/*
 * Checks how the items of a pile trail one another and how a cash pile lays itself out. The wobble
 * tests stack six items by hand and read the follow targets, which are picked at the end of a
 * frame, so a frame has to run before they can be seen. The cash tests build or load a grid of
 * bundles and run frames until the slides are over. Both find items by child index, which shifts
 * when one is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "carrying/CarryingFixture.h"
#include "carrying/CashPlace.h"
#include "carrying/Wobblinger.h"

using namespace emberwood;
using ember::GameObject;
using ember::Vec3;
using emberwood::test::CarryingFixture;
using emberwood::test::ExpectNear;

namespace {

// --- wobble -----------------------------------------------------------------------------------

class StackWobble : public CarryingFixture {
  protected:
    // A pile of six items one above the other, each with a wobble of `followTime`.
    void MakePile(float followTime, bool setTargetAuto = true) {
        MakeWorld({});
        pile = world->CreateObject("Pile");
        for (int i = 0; i < 6; ++i) {
            GameObject* item = world->CreateObject("Item_" + std::to_string(i), &pile->transform());
            item->transform().localPosition = Vec3(0, static_cast<float>(i), 0);
            auto* wobble = item->AddComponent<Wobblinger>();
            wobble->followTime = followTime;
            wobble->setTargetAuto = setTargetAuto;
            wobbles.push_back(wobble);
        }
    }
    // Looks up by the current child index, while wobbles keeps the order of creation. The two
    // agree only until a child is destroyed: once Item(3) is gone, Item(4) is the object of
    // wobbles[5].
    GameObject* Item(int i) { return &pile->transform().GetChild(i)->gameObject(); }

    GameObject* pile = nullptr;
    std::vector<Wobblinger*> wobbles;
};

TEST_F(StackWobble, EachItemFollowsTheOneTwoPlacesBelowFromTheEndOfTheFrame) {
    MakePile(0.25f);
    EXPECT_EQ(wobbles[5]->target.Get(), nullptr);  // chosen at the end of the frame, not at once
    Run(1);
    EXPECT_EQ(wobbles[0]->target.Get(), nullptr);
    EXPECT_EQ(wobbles[1]->target.Get(), nullptr);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(wobbles[i]->target.Get(), Item(i - 2)) << i;
}

TEST_F(StackWobble, WithoutAutomaticTargetsTheGivenTargetIsKept) {
    MakePile(0.25f, false);
    GameObject* post = world->CreateObject("Post");
    wobbles[5]->target = post;
    Run(2);
    EXPECT_EQ(wobbles[5]->target.Get(), post);
    EXPECT_EQ(wobbles[4]->target.Get(), nullptr);
}

// The item slides towards the x and z of its target and keeps its own height; a frame's move
// replaces the last one, so a pile keeps one follow move per item however long it is carried.
TEST_F(StackWobble, TheItemTrailsItsTargetHorizontallyWithOneMoveAtATime) {
    MakePile(0.25f);
    Run(1);
    // Item 5 follows 3 and 3 follows 1. Item 1 has no target and stays where it is put, so with
    // both at x 2 and z -1 nothing draws item 3 back towards the old axis.
    Item(3)->transform().SetPosition(Vec3(2, 3, -1));
    Item(1)->transform().SetPosition(Vec3(2, 1, -1));  // the item below Item(3) follows too
    Run(1);
    const Vec3 first = Item(5)->transform().position();
    EXPECT_GT(first.x, 0);
    EXPECT_LT(first.x, 2);
    EXPECT_FLOAT_EQ(first.y, 5);
    Run(240);
    ExpectNear(Item(5)->transform().position(), Vec3(2, 5, -1), 1e-3f);
    // Items 2..5 each follow; never more than one move each.
    EXPECT_LE(world->tweens().Count(), 4u);

    world->Destroy(Item(3));  // a destroyed target counts as none
    Run(1);
    EXPECT_EQ(wobbles[5]->target.Get(), nullptr);
    // Twenty frames are about 0.33 s, longer than the 0.25 s follow time, so the last move started
    // before the target vanished has run out.
    Run(20);
    EXPECT_FALSE(world->tweens().IsTweening(Item(4)));  // was Item(5): children moved down
}

TEST_F(StackWobble, ResetAndDisableStopsFollowingUntilEnabledAgain) {
    MakePile(0.1f);
    Run(1);
    Wobblinger& top = *wobbles[5];
    top.ResetAndDisableWobblinger();
    EXPECT_EQ(top.target.Get(), nullptr);
    EXPECT_FALSE(top.enabled());
    Item(3)->transform().SetPosition(Vec3(4, 3, 0));
    Item(1)->transform().SetPosition(Vec3(4, 1, 0));  // which Item(3) follows
    Run(30);
    EXPECT_FLOAT_EQ(Item(5)->transform().position().x, 0);
    top.SetEnabled(true);
    Run(90);
    EXPECT_EQ(top.target.Get(), Item(3));
    EXPECT_NEAR(Item(5)->transform().position().x, 4, 1e-3f);
}

// --- cash layout ------------------------------------------------------------------------------

class CashLayout : public CarryingFixture {
  protected:
    void MakeCash(int items) {
        MakeWorld({});
        GameObject* place = world->CreateObject("CashPlace");
        place->transform().localPosition = Vec3(5, 0, 5);
        money = world->CreateObject("Money", &place->transform());
        cash = place->AddComponent<CashPlace>();
        cash->moneyCollector = money;
        for (int i = 0; i < items; ++i) {
            GameObject* bundle = world->CreateObject("Bundle_" + std::to_string(i), &money->transform());
            // The bundles start off their cells, doubled in size and turned 45 degrees, so each
            // part of the layout has something to correct.
            bundle->transform().localPosition = Vec3(-1, 2, 0);
            bundle->transform().localScale = Vec3(2);
            bundle->transform().SetLocalEulerAngles(Vec3(0, 45, 0));
        }
    }
    ember::Transform& Bundle(int i) { return *money->transform().GetChild(i); }

    GameObject* money = nullptr;
    CashPlace* cash = nullptr;
};

TEST_F(CashLayout, BundlesSlideIntoLinesOfThreeThreeLinesALayer) {
    MakeCash(10);
    Run(1);
    EXPECT_EQ(world->tweens().Count(), 10u);
    ExpectNear(Bundle(0).localScale, Vec3(0.8f));  // size and turn are set at once
    EXPECT_LT(ember::math::Angle(Bundle(0).localRotation, ember::Quat(1, 0, 0, 0)), 0.01f);
    Run(15);  // 0.2 s and a frame
    EXPECT_EQ(world->tweens().Count(), 0u);
    const std::vector<std::pair<int, Vec3>> cells = {{0, {0, 0, 0}},       {1, {0, 0, 0.3f}},
                                                     {2, {0, 0, 0.6f}},    {3, {0.3f, 0, 0}},
                                                     {8, {0.6f, 0, 0.6f}}, {9, {0, 1, 0}}};
    for (auto [index, cell] : cells) {
        SCOPED_TRACE(index);
        ExpectNear(Bundle(index).localPosition, cell);
        ExpectNear(cash->CellPosition(index), cell);
    }
    Run(5);
    EXPECT_EQ(world->tweens().Count(), 0u);  // in place: nothing more is started
}

TEST_F(CashLayout, AnythingElseThatTurnsOrScalesABundleIsUndoneOnceItsTweenEnds) {
    MakeCash(2);
    Run(20);
    ember::Transform& bundle = Bundle(1);
    bundle.SetLocalEulerAngles(Vec3(0, 30, 0));
    // Lasts 0.1 s, about six frames: three frames in it still runs, and the nine frames before the
    // last Run outlast it, leaving one frame for the layout to put the bundle back.
    world->tweens().Scale(&bundle.gameObject(), 1.5f, 0.1f);
    Run(3);
    EXPECT_GT(bundle.localScale.x, 0.8f);  // tweening: left alone
    EXPECT_GT(ember::math::Angle(bundle.localRotation, ember::Quat(1, 0, 0, 0)), 29.0f);
    Run(6);
    Run(1);
    ExpectNear(bundle.localScale, Vec3(0.8f));
    EXPECT_LT(ember::math::Angle(bundle.localRotation, ember::Quat(1, 0, 0, 0)), 0.01f);
    ExpectNear(bundle.localPosition, Vec3(0, 0, 0.3f));
}

TEST_F(CashLayout, TakingABundleOutClosesTheGap) {
    MakeCash(4);
    Run(20);
    // Removed at once, so the child indices have already shifted: Bundle(2) is now the one that
    // was index 3 and must slide from (0.3, 0, 0) to (0, 0, 0.6).
    world->DestroyImmediate(&Bundle(0).gameObject());
    Run(20);
    for (int i = 0; i < 3; ++i) ExpectNear(Bundle(i).localPosition, cash->CellPosition(i));
    ExpectNear(Bundle(2).localPosition, Vec3(0, 0, 0.6f));
}

TEST_F(CashLayout, TheSceneDataSetsTheGridAndTheWobble) {
    LoadGame("carrying_till.json");
    Run(60);
    const ember::Transform& notes = world->Find("Till/Notes")->transform();
    const std::vector<Vec3> cells = {
        {0, 0, 0}, {0, 0, -0.5f}, {0.25f, 0, 0}, {0.25f, 0, -0.5f}, {0, 0.5f, 0}};
    for (int i = 0; i < 5; ++i) ExpectNear(notes.GetChild(i)->localPosition, cells[i]);
    ExpectNear(world->Find("Till/Flag")->transform().position(), Vec3(1, 2, -6), 1e-3f);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(CashLayout, LinesOfNoItemsAreReportedOnce) {
    MakeCash(3);
    // The layout falls back to 1 for the zero and goes on. Three frames pass here, yet the report
    // must appear once rather than once a frame.
    cash->maxCountOfMat_x = 0;
    Run(3);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"CashPlace CashPlace: maxCountOfMat_z (3) and maxCountOfMat_x (0) "
                                        "must both be at least 1; laying out with 1"}));
}

}  // namespace
