/*
 * Checks where a pile puts its items and how they get there. The grid tests build piles by hand
 * and lay them out at once, comparing local positions with worked cells. The scene tests receive,
 * remove and hand on items, running frames until the tweens end, and look for one vibration and
 * one effect per landing. A pile's items are the children of its collector and child order decides
 * the cell, so taking one out shifts those after it. The first argument of SetUpStacker chooses
 * between tweening items into place and setting them there directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "carrying/CarryingFixture.h"
#include "carrying/Stacker.h"
#include "platform/tween/TweenService.h"

using namespace emberwood;
using ember::GameObject;
using ember::Vec3;
using emberwood::test::CarryingFixture;
using emberwood::test::ExpectNear;

namespace {

// --- cells ------------------------------------------------------------------------------------

struct GridCase {
    std::string name;
    int rows, cols;
    // Factors on each axis: 1 and -1 choose the side the pile grows to, 0 folds that axis so items
    // share the same place along it.
    int xDir, yDir, zDir;
    float distanceY;
    // Size the items are given. Half its y lifts the first layer, so a height of 0.4 puts item 0
    // at y 0.2.
    Vec3 scale;
    std::vector<Vec3> cells;  // expected local position of items 0, 1, 2, ...
};

class StackerCells : public CarryingFixture {
  protected:
    // A pile of `count` items laid out at once.
    Stacker& Pile(const GridCase& c) {
        // Counted from 1, so the first pile of a test is Pile_1, the name the error check expects.
        GameObject* holder = world->CreateObject("Pile_" + std::to_string(++piles_));
        GameObject* items = world->CreateObject("Items", &holder->transform());
        holder->transform().localPosition =
            Vec3(4, 0, 0);  // cells are local: the holder's place is irrelevant
        auto* pile = holder->AddComponent<Stacker>();
        pile->collector = items;
        pile->maxCountOf_Row = c.rows;
        pile->maxCountOf_Col = c.cols;
        pile->distanceEachBox = 1;
        pile->distance_Y = c.distanceY;
        pile->xDir = c.xDir;
        pile->yDir = c.yDir;
        pile->zDir = c.zDir;
        pile->scaleValue = c.scale;
        // The number of expected cells also sets the number of items, so a test that compares no
        // cells can pass a vector just for its length.
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            GameObject* item = world->CreateObject("Item", &items->transform());
            item->transform().localPosition = Vec3(9, 9, 9);
            item->transform().SetLocalEulerAngles(Vec3(30, 40, 50));
        }
        return *pile;
    }
    int piles_ = 0;
};

TEST_F(StackerCells, EachGridFillsRowsThenLayers) {
    MakeWorld({});
    const Vec3 one(1);
    // Items fill x up to the column count, then z up to the row count, then a new layer. In 2 rows
    // of 3, item 5 is column 2, row 1, so (2, 0.5, 1), and item 6 starts layer 1 at 0.5 + 1 = 1.5.
    // In the last case the half height is 1 and z is folded, so items 0 and 2 share a cell.
    const std::vector<GridCase> cases = {
        {"2 x 2",
         2,
         2,
         1,
         1,
         1,
         1,
         one,
         {{0, 0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 1}, {1, 0.5f, 1}, {0, 1.5f, 0}}},
        {"1 x 1 goes straight up",
         1,
         1,
         1,
         1,
         1,
         0.5f,
         Vec3(1, 0.4f, 1),
         {{0, 0.2f, 0}, {0, 0.7f, 0}, {0, 1.2f, 0}, {0, 1.7f, 0}}},
        {"2 rows of 3",
         2,
         3,
         1,
         1,
         1,
         1,
         one,
         {{0, 0.5f, 0}, {1, 0.5f, 0}, {2, 0.5f, 0}, {0, 0.5f, 1}, {1, 0.5f, 1}, {2, 0.5f, 1}, {0, 1.5f, 0}}},
        {"yDir -1 hangs down, half height too",
         2,
         2,
         1,
         -1,
         1,
         1,
         one,
         {{0, -0.5f, 0}, {1, -0.5f, 0}, {0, -0.5f, 1}, {1, -0.5f, 1}, {0, -1.5f, 0}}},
        {"xDir -1 and zDir 0 collapse forward",
         2,
         2,
         -1,
         1,
         0,
         1,
         Vec3(1, 2, 1),
         {{0, 1, 0}, {-1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {0, 2, 0}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stacker& pile = Pile(c);
        pile.SetUpStacker(false, false);
        const ember::Transform& items = pile.collector->transform();
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const ember::Transform& item = *items.GetChild(static_cast<int>(i));
            ExpectNear(item.localPosition, c.cells[i]);
            ExpectNear(item.localScale, c.scale);
            EXPECT_LT(ember::math::Angle(item.localRotation, ember::Quat(1, 0, 0, 0)), 0.01f);
        }
    }
    EXPECT_EQ(world->tweens().Count(), 0u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StackerCells, RandomTurnsAreWholeDegreesAboutTheChosenAxis) {
    MakeWorld({});
    // Forty items in a single column, to give the random draw enough samples; the cells are not
    // compared.
    Stacker& pile = Pile({"turned", 1, 1, 1, 1, 1, 1, Vec3(1), std::vector<Vec3>(40)});
    pile.randomRotation = true;
    pile.rotationAxis = RotationAxisType::z;
    pile.minRotation = -20;
    pile.maxRotation = 20;
    pile.SetUpStacker(false, false);
    std::set<int> drawn;
    for (GameObject* item : pile.collector->transform().Children()) {
        const Vec3 e = item->transform().localEulerAngles();
        // Angles can come back as 0 to 360, so 340 is read as -20 before the range check.
        float z = e.z > 180 ? e.z - 360 : e.z;
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.y, 0, 1e-3f);
        EXPECT_NEAR(z, std::round(z), 1e-3f);
        EXPECT_GE(std::lround(z), -20);
        EXPECT_LT(std::lround(z), 20);  // the upper bound is never drawn
        drawn.insert(static_cast<int>(std::lround(z)));
    }
    // The range holds forty whole degrees, -20 to 19, so ten or fewer different values in forty
    // draws would mean the turns are hardly random.
    EXPECT_GT(drawn.size(), 10u);

    pile.minRotation = pile.maxRotation = 15;  // an empty range gives its lower end
    pile.rotationAxis = RotationAxisType::x;
    pile.SetUpStacker(false, false);
    for (GameObject* item : pile.collector->transform().Children())
        EXPECT_NEAR(item->transform().localEulerAngles().x, 15, 1e-3f);
}

TEST_F(StackerCells, AGridWithoutRowsOrColumnsIsReportedOnceAndLaidOutAsOne) {
    MakeWorld({});
    Stacker& pile = Pile({"broken", 0, 2, 1, 1, 1, 1, Vec3(1), std::vector<Vec3>(3)});
    pile.SetUpStacker(false, false);
    pile.SetUpStacker(false, false);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Stacker Pile_1: maxCountOf_Row (0) and maxCountOf_Col (2) "
                                                  "must both be at least 1; laying out with 1"}));
    // Only the zero is replaced: with 1 row of 2 columns, item 2 opens layer 1 at 0.5 + 1 = 1.5.
    ExpectNear(pile.collector->transform().GetChild(2)->localPosition, Vec3(0, 1.5f, 0));
}

// --- the piles scene ---------------------------------------------------------------------------

class StackerPlacement : public CarryingFixture {
  protected:
    void SetUp() override {
        CarryingFixture::SetUp();
        LoadPiles();
        back = &PileOf("Hunter/Back");
        backItems = back->collector.Get();
    }
    // An item standing in the world at `world` position, not in any pile.
    GameObject* Loose(Vec3 worldPosition) {
        GameObject* o = world->CreateObject("Loose_" + std::to_string(++loose_));
        o->transform().SetPosition(worldPosition);
        return o;
    }
    // `count` items already in their cells of the back pile.
    void FillBack(int count) {
        for (int i = 0; i < count; ++i) Loose(Vec3(0))->transform().SetParent(&backItems->transform());
        // Set in place without tweens, so the items bring no feedback and the test starts from a
        // pile at rest.
        back->SetUpStacker(false, false);
    }
    // Flies `item` (already handed to its pile) to the end and gives the greatest height it
    // reached above the straight line between where it started and its cell (local values).
    float PeakAboveLine(GameObject& item, Vec3 from, Vec3 to) {
        float peak = 0;
        for (int i = 0; i < 600 && world->tweens().IsTweening(&item); ++i) {
            Run(1);
            const Vec3 p = item.transform().localPosition;
            // Progress is measured along x, so from and to must differ in x. On a flight from x 3
            // to x 0, x 1.5 is halfway, and the height is compared with the point halfway along
            // the line. Sampling once a frame can miss the very top, hence the 0.01 tolerance of
            // the callers.
            const float progress = (p.x - from.x) / (to.x - from.x);
            peak = std::max(peak, p.y - (from.y + (to.y - from.y) * progress));
        }
        return peak;
    }

    Stacker* back = nullptr;
    GameObject* backItems = nullptr;
    int loose_ = 0;
};

TEST_F(StackerPlacement, ItemsPutDownInTheSceneSnapIntoTheirCellsSilently) {
    const ember::Transform& items = Object("Counter/Items").transform();
    // Half the item height of 0.4 gives y 0.2. Three items fill a layer along negative x, and the
    // fourth starts the next one 0.2 higher.
    const std::vector<Vec3> cells = {{0, 0.2f, 0}, {-0.4f, 0.2f, 0}, {-0.8f, 0.2f, 0}, {0, 0.4f, 0}};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(items.GetChild(i)->localPosition, cells[i]);
        ExpectNear(items.GetChild(i)->localScale, Vec3(2, 0.4f, 2));
        EXPECT_LT(ember::math::Angle(items.GetChild(i)->localRotation, ember::Quat(1, 0, 0, 0)), 0.01f);
    }
    EXPECT_EQ(world->tweens().Count(), 0u);
    Run(60);
    EXPECT_TRUE(Vibrations().empty());
    EXPECT_TRUE(EffectsSeen("VFX_MeatStack").empty());
}

TEST_F(StackerPlacement, AReceivedItemJumpsFromWhereItIsAndLandsWithItsFeedback) {
    FillBack(1);
    GameObject* item = Loose(Vec3(13, 1.5f, 0.5f));
    item->transform().localScale = Vec3(0.25f);
    back->ReceiveItem(item, false);
    EXPECT_EQ(back->GetLastObjectTrans(), &item->transform());
    ExpectNear(item->transform().position(), Vec3(13, 1.5f, 0.5f));  // kept its world place
    // World (13, 1.5, 0.5) is local (3, 0.5, 1), so the collector stands at (10, 1, -0.5); adding
    // cell (1, 0.5, 0) gives the effect position expected at the end.
    ExpectNear(item->transform().localPosition, Vec3(3, 0.5f, 1));

    Run(29);  // receiveTime 0.5 s: still in the air
    EXPECT_TRUE(Vibrations().empty());
    EXPECT_TRUE(EffectsSeen("VFX_MeatStack").empty());
    RunUntilSettled(*item);
    ExpectNear(item->transform().localPosition, Vec3(1, 0.5f, 0));
    ExpectNear(item->transform().localScale, Vec3(1));
    EXPECT_EQ(Vibrations(), (std::vector<long long>{12}));
    const std::vector<Vec3> effects = EffectsSeen("VFX_MeatStack");
    ASSERT_EQ(effects.size(), 1u);
    ExpectNear(effects[0], Vec3(11, 1.5f, -0.5f));  // where the item landed, in the world
}

// The hop is half a metre while the first layer is filling and a full metre once the pile
// holds a whole layer; the count is the pile's at the moment of the layout.
TEST_F(StackerPlacement, JumpHeightFollowsTheCountOfThePile) {
    struct Case {
        std::string name;
        int before;  // items in place beforehand
        float height;
    };
    // The new item counts itself: 2 + 1 = 3 is short of a layer of four and hops 0.5, while 3 + 1
    // = 4 fills it and hops 1.
    for (const Case& c :
         std::vector<Case>{{"third item", 2, 0.5f}, {"fourth item", 3, 1.0f}, {"fifth item", 4, 1.0f}}) {
        SCOPED_TRACE(c.name);
        back->ClearAll();
        FillBack(c.before);
        const Vec3 cell = back->CellPosition(c.before);
        // Shifted along x only, so the straight line is level and PeakAboveLine has an x distance
        // to measure by.
        const Vec3 start = cell + Vec3(3, 0, 0);
        GameObject* item = Loose(backItems->transform().TransformPoint(start));
        back->ReceiveItem(item, false);
        EXPECT_NEAR(PeakAboveLine(*item, start, cell), c.height, 0.01f);
    }
}

TEST_F(StackerPlacement, TakingAnItemOutMakesTheOnesAboveJumpDownAtTheNewCount) {
    // The count after the removal decides: 5 leaves 4, still a whole layer, so the hop is 1; 4
    // leaves 3, so it is 0.5.
    for (auto [pileSize, height] : std::vector<std::pair<int, float>>{{5, 1.0f}, {4, 0.5f}}) {
        SCOPED_TRACE(pileSize);
        back->ClearAll();
        FillBack(pileSize);
        world->DestroyImmediate(&backItems->transform().GetChild(0)->gameObject());
        ASSERT_EQ(backItems->transform().childCount(), pileSize - 1);
        // Every remaining item moves one cell back; follow the top one.
        GameObject& top = backItems->transform().GetChild(pileSize - 2)->gameObject();
        const Vec3 from = top.transform().localPosition;
        back->SetUpStacker(true, false);
        for (GameObject* item : backItems->transform().Children())
            EXPECT_TRUE(world->tweens().IsTweening(item));
        EXPECT_NEAR(PeakAboveLine(top, from, back->CellPosition(pileSize - 2)), height, 0.01f);
    }
}

TEST_F(StackerPlacement, ItemsInPlaceStartNoTweenAndGiveNoFeedback) {
    FillBack(4);
    for (bool wobble : {false, true}) back->SetUpStacker(true, wobble);
    EXPECT_EQ(world->tweens().Count(), 0u);

    // Right place, wrong size: only the size is tweened, so no landing feedback either.
    GameObject& item = backItems->transform().GetChild(2)->gameObject();
    item.transform().localScale = Vec3(3);
    back->SetUpStacker(true, false);
    EXPECT_EQ(world->tweens().Count(), 1u);
    RunUntilSettled(item);
    ExpectNear(item.transform().localScale, Vec3(1));
    ExpectNear(item.transform().localPosition, back->CellPosition(2));
    EXPECT_TRUE(Vibrations().empty());
    EXPECT_TRUE(EffectsSeen("VFX_MeatStack").empty());
}

TEST_F(StackerPlacement, ALayoutLeavesFlyingItemsToTheirFlight) {
    GameObject* item = Loose(Vec3(20, 0, 0));
    back->ReceiveItem(item, false);
    const std::size_t tweens = world->tweens().Count();
    Run(5);
    const Vec3 midFlight = item->transform().localPosition;
    back->SetUpStacker(true, false);
    // Even the layout that places items directly must not pull a flying one to its cell.
    back->SetUpStacker(false, false);
    EXPECT_EQ(world->tweens().Count(), tweens);
    EXPECT_EQ(item->transform().localPosition, midFlight);
    RunUntilSettled(*item);
    EXPECT_EQ(Vibrations().size(), 1u);
}

// An item handed on while still flying into one pile goes to its cell in the new pile, not to
// the cell it was aiming for in the old one.
TEST_F(StackerPlacement, AnItemHandedOnInFlightLandsInItsNewPile) {
    Stacker& helper = PileOf("Helper");
    GameObject* item = Loose(Vec3(20, 0, 0));
    back->ReceiveItem(item, false);
    Run(10);
    const Vec3 inFlight = item->transform().position();
    helper.ReceiveItem(item, false);
    ExpectNear(item->transform().position(), inFlight);
    RunUntilSettled(*item);
    EXPECT_EQ(item->transform().parent(), &helper.collector->transform());
    // The helper's items are half size, so its first cell is 0.25 up; with its collector at (-10,
    // 0, 0) the effect belongs at (-10, 0.25, 0).
    ExpectNear(item->transform().localPosition, Vec3(0, 0.25f, 0));
    ExpectNear(item->transform().localScale, Vec3(0.5f));
    EXPECT_EQ(Vibrations(), (std::vector<long long>{12}));  // one landing only
    ASSERT_EQ(EffectsSeen("VFX_MeatStack").size(), 1u);
    ExpectNear(EffectsSeen("VFX_MeatStack")[0], Vec3(-10, 0.25f, 0));
}

// Handed on in flight to a pile whose cell it is already in: no new flight, so the landing it
// was owed is given at once, and only once.
TEST_F(StackerPlacement, AnItemHandedOnInFlightIntoItsCellLandsAtOnce) {
    Stacker& helper = PileOf("Helper");
    GameObject* item = Loose(Vec3(20, 0, 0));
    back->ReceiveItem(item, false);
    Run(10);
    // Moved by hand to the world point of the helper's first cell, so the helper finds no distance
    // left to fly.
    item->transform().SetPosition(helper.collector->transform().position() + Vec3(0, 0.25f, 0));
    helper.ReceiveItem(item, false);
    // Read before another frame runs, so the landing must come from the ReceiveItem call itself.
    EXPECT_EQ(Vibrations(), (std::vector<long long>{12}));
    RunUntilSettled(*item);
    EXPECT_EQ(Vibrations(), (std::vector<long long>{12}));
    EXPECT_EQ(EffectsSeen("VFX_MeatStack").size(), 1u);
}

TEST_F(StackerPlacement, EditingToolsFillWithTestItemsAndClearThem) {
    GameObject* crate = world->CreateObject("Crate");
    crate->transform().localPosition = Vec3(0, 7, 0);
    world->MakeTemplate(crate);
    back->testObjectsCount = 3;
    back->testObjectPrefab = crate;
    back->Fill();
    back->testObjectPrefab = nullptr;
    back->testObjectsCount = 5;
    // Tops the pile up to the count: the three crates stay and two more items are made, which get
    // a mesh renderer even without a prefab.
    back->Fill();
    ASSERT_EQ(back->testSpawnedObjectsList.size(), 5u);
    ASSERT_EQ(backItems->transform().childCount(), 5);
    EXPECT_EQ(backItems->transform().GetChild(0)->gameObject().name, "Crate");
    ExpectNear(backItems->transform().GetChild(0)->position(), Vec3(0, 7, 0));  // not laid out
    EXPECT_NE(backItems->transform().GetChild(4)->gameObject().GetComponent<ember::MeshRenderer>(), nullptr);
    back->Test();
    // Test lays the pile out at once; item 4 is the first of the second layer, at 0.5 + 1 = 1.5.
    ExpectNear(backItems->transform().GetChild(4)->localPosition, Vec3(0, 1.5f, 0));

    GameObject* carried = Loose(Vec3(0));
    back->ReceiveItem(carried, false);
    // Takes out only what Fill made, so the carried item stays behind as the one child of the
    // pile.
    back->ClearAdded();
    EXPECT_TRUE(back->testSpawnedObjectsList.empty());
    ASSERT_EQ(backItems->transform().childCount(), 1);
    EXPECT_EQ(back->GetLastObjectTrans(), &carried->transform());

    back->Fill();
    // Unlike ClearAdded this also removes the carried item, and the test list is emptied with it.
    back->ClearAll();
    EXPECT_EQ(backItems->transform().childCount(), 0);
    EXPECT_TRUE(back->testSpawnedObjectsList.empty());
    EXPECT_EQ(back->GetLastObjectTrans(), nullptr);
}

}  // namespace
