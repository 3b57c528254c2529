/*
 * Checks a ground piece from the touch that collects it, through its flight into a pile, to the
 * landing that counts it. A pick-up reparents the piece and marks it as taken at once, while the
 * count, the vibration and the bulge of the back pile come only when it lands. So the tests read
 * parents straight after the call but run frames before reading counts, effects and vibrations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "carrying/CarryingFixture.h"
#include "carrying/Resource.h"
#include "carrying/Stacker.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace emberwood;
using ember::GameObject;
using ember::Vec3;
using emberwood::test::CarryingFixture;
using emberwood::test::ExpectNear;

namespace {

class PickUpPieces : public CarryingFixture {
  protected:
    void SetUp() override {
        CarryingFixture::SetUp();
        LoadPiles();
        back = &PileOf("Hunter/Back");
        helper = &PileOf("Helper");
    }
    // Finds the piece by its place under Ground. A pick-up moves it under a collector, so tests
    // that go on using a piece take a reference first.
    Resource& Piece(int i) { return *Object("Ground/Meat_" + std::to_string(i)).GetComponent<Resource>(); }
    int Count(int resource) const { return GameManager::instance->resourcesManager.ResourceCount(resource); }

    Stacker* back = nullptr;
    Stacker* helper = nullptr;
};

TEST_F(PickUpPieces, APieceIsCountedWhenItHasLandedNotBefore) {
    Resource& piece = Piece(0);
    Run(30);  // lying on the ground
    const Vec3 lay = piece.gameObject().transform().position();
    piece.GotToStacker(back);
    EXPECT_TRUE(piece.pickedUp);
    EXPECT_EQ(back->GetLastObjectTrans(), &piece.gameObject().transform());
    Run(1);
    ASSERT_EQ(EffectsSeen("VFX_PickUpMeat").size(), 1u);
    ExpectNear(EffectsSeen("VFX_PickUpMeat")[0], lay);
    // With the frame above this covers 26 frames of flight. ASSERT stops at the first early count
    // instead of repeating it.
    for (int frame = 0; frame < 25; ++frame) {
        Run(1);
        ASSERT_EQ(Count(0), 0) << "counted in flight, frame " << frame;
    }
    RunUntilSettled(piece.gameObject());
    Run(1);
    EXPECT_EQ(Count(0), 1);
    Run(60);
    EXPECT_EQ(Count(0), 1);
}

// The player and a helper touch the same piece in one frame: the first caller gets it.
TEST_F(PickUpPieces, TwoTouchesInOneFrameCollectThePieceOnce) {
    Resource& piece = Piece(0);
    piece.GotToStacker(back);
    piece.GotToStacker(helper);
    // Even the pile that already holds the piece gets nothing from a second call.
    piece.GotToStacker(back);
    EXPECT_EQ(piece.gameObject().transform().parent(), &back->collector->transform());
    EXPECT_EQ(helper->collector->transform().childCount(), 0);
    Run(120);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(EffectsSeen("VFX_PickUpMeat").size(), 1u);
    EXPECT_EQ(Vibrations(), (std::vector<long long>{12}));
}

TEST_F(PickUpPieces, APieceAddsItsCountToItsOwnResource) {
    Piece(1).GotToStacker(back);  // resourceCount 3, raw meat
    // Changed before the pick-up, so the landing adds this piece's 1 to resource 1 while the other
    // adds 3 to resource 0.
    Piece(2).resourceIndex = 1;
    Piece(2).GotToStacker(back);
    Run(120);
    EXPECT_EQ(Count(0), 3);
    EXPECT_EQ(Count(1), 1);
}

TEST_F(PickUpPieces, APieceDestroyedBeforeItLandsIsNeverCounted) {
    Resource& piece = Piece(0);
    piece.GotToStacker(back);
    Run(10);
    // Ten frames in, the piece is still flying: the first test finds nothing counted for 26.
    world->Destroy(&piece.gameObject());
    Run(120);
    EXPECT_EQ(Count(0), 0);
    EXPECT_TRUE(Vibrations().empty());
}

// Whoever collected the piece, it is the player's back pile that swells sideways on landing.
TEST_F(PickUpPieces, TheLandingBulgesThePlayersPile) {
    Piece(0).GotToStacker(helper);
    const ember::Transform& pile = back->gameObject().transform();
    float widest = 1;
    bool countedBeforeBulge = false;
    for (int frame = 0; frame < 120; ++frame) {
        Run(1);
        // The margin above 1 keeps rounding from passing as a bulge. Count and scale are read in
        // the same frame, so this needs the count to be in while the pile is still swollen.
        if (pile.localScale.x > 1.001f && Count(0) == 1) countedBeforeBulge = true;
        widest = std::max(widest, pile.localScale.x);
        EXPECT_FLOAT_EQ(pile.localScale.x, pile.localScale.z);
        EXPECT_FLOAT_EQ(pile.localScale.y, 1);
    }
    EXPECT_TRUE(countedBeforeBulge);
    EXPECT_FLOAT_EQ(widest, 1.2f);
    ExpectNear(pile.localScale, Vec3(1));
    EXPECT_EQ(helper->collector->transform().childCount(), 1);
}

TEST_F(PickUpPieces, APieceCanBeCollectedAgainOnceReleased) {
    Resource& piece = Piece(0);
    piece.GotToStacker(helper);
    Run(60);
    ASSERT_EQ(Count(0), 1);
    // Laid on the rest place and let go of by the helper, who takes it off its count.
    GameManager::instance->resourcesManager.UpdateResourceCount(-1, 0);
    // The flag is what makes further calls do nothing, so it must be cleared before another pile
    // can take the piece. The count then goes 1, 0, 1.
    piece.pickedUp = false;
    piece.GotToStacker(back);
    EXPECT_EQ(piece.gameObject().transform().parent(), &back->collector->transform());
    Run(60);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(EffectsSeen("VFX_PickUpMeat").size(), 2u);
}

// Its body and pick-up volume go; the box of the visible piece stays with it.
TEST_F(PickUpPieces, APickedUpPieceStopsBeingPhysical) {
    GameObject& piece = Piece(0).gameObject();
    Run(10);
    Piece(0).GotToStacker(back);
    // No frame has run since the call, so the components must be gone when it returns, not at the
    // end of the frame.
    EXPECT_EQ(piece.GetComponent<ember::Rigidbody>(), nullptr);
    EXPECT_EQ(piece.GetComponent<ember::SphereCollider>(), nullptr);
    EXPECT_NE(piece.transform().Find("Piece")->gameObject().GetComponent<ember::BoxCollider>(), nullptr);
    RunUntilSettled(piece);
    Run(60);  // fixed steps with gravity: nothing pulls it out of its cell
    ExpectNear(piece.transform().localPosition, back->CellPosition(0));
    EXPECT_EQ(Count(0), 1);
}

TEST_F(PickUpPieces, APieceLeftOnTheRestPlaceIsCollectedLikeAnyOther) {
    Resource& piece = Piece(3);
    piece.GotToStacker(back);
    Run(60);
    EXPECT_EQ(Count(0), 1);
    ExpectNear(piece.gameObject().transform().localPosition, back->CellPosition(0));
    EXPECT_NE(piece.gameObject().GetComponent<ember::BoxCollider>(), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PickUpPieces, CollectingIntoNoPileIsRefused) {
    Resource& piece = Piece(0);
    piece.GotToStacker(nullptr);
    EXPECT_FALSE(piece.pickedUp);
    EXPECT_EQ(
        Errors(),
        (std::vector<std::string>{"Resource Ground/Meat_0: picked up into no stack; it stays where it is"}));
    // Gives a wrongly started flight or effect time to show up in what the fixture notes.
    Run(30);
    EXPECT_EQ(Count(0), 0);
    EXPECT_TRUE(EffectsSeen("VFX_PickUpMeat").empty());
}

}  // namespace
