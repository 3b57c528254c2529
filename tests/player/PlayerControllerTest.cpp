/*
 * Hands the hunter's trigger handlers made-up volumes and checks what follows: bow, animation set
 * and the alert for full capacity. Other cases change the scene itself, by putting a piece in the
 * hands or moving a goal, and step frames until the hunter or its indicator reacts. Handler
 * results are read straight after the call, while polled ones need frames first. The tests share
 * the fixture's world and set capacity through the GameManager instance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "animals/HuntFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "player/CharacterAnimations.h"
#include "player/Indicator.h"

namespace emberwood::test {

using ember::GameObject;
using ember::Vec3;

namespace {

// A volume of `tag` the hunter's handlers are handed as if it had walked into it.
ember::Collider& Volume(ember::World& world, const std::string& tag) {
    // Each call makes another object, and it stays in the world after the test has used it. The
    // tag alone tells the handlers what kind of volume it is.
    GameObject* o = world.CreateObject(tag + "Volume");
    o->SetTag(tag);
    auto* box = o->AddComponent<ember::BoxCollider>();
    box->settings.isTrigger = true;
    o->transform().SetPosition(Vec3(40, 0, 40));
    return *box;
}

// Reads the set the animator is playing now, not one of the names configured on the component.
std::string AnimationSet() {
    auto* animations = PlayerController::instance->gameObject().GetComponent<CharacterAnimations>();
    return animations->animator->controllerName();
}

}  // namespace

// No frame runs between a handler and its checks, so the bow and the set must change inside
// OnTriggerEnter itself.
TEST_F(HuntFixture, IndoorsPutsTheBowAwayAndTheWayOutTakesItUpAgain) {
    PlayerController& player = Player();
    player.OnTriggerEnter(Volume(*world, "InDoor"));
    EXPECT_EQ(AnimationSet(), "hunter_unarmed");
    EXPECT_FALSE(player.weapon->activeSelf());
    player.OnTriggerEnter(Volume(*world, "OutDoor"));
    EXPECT_EQ(AnimationSet(), "hunter_armed");
    EXPECT_TRUE(player.weapon->activeSelf());
    // Stations and the tutorial do not exist here: their volumes are touched without a word.
    for (const char* tag : {"TriggerPoint", "Construction", "Untagged"}) {
        // Enter and exit get two different colliders with the same tag, so the exit is not paired
        // with an earlier enter.
        player.OnTriggerEnter(Volume(*world, tag));
        player.OnTriggerExit(Volume(*world, tag));
    }
    // Gives anything the handlers put off a chance to log before the warnings are read.
    Frames(2);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HuntFixture, CarryingCookedMeatSwapsTheAnimationSetUntilTheHandsAreEmpty) {
    // Nothing but the parenting tells the hunter it carries something: a child under the collector
    // is enough, and destroying it empties the hands again.
    GameObject* hands = Player().burgirStacker->collector.Get();
    GameObject* piece = world->CreateObject("Cooked");
    piece->transform().SetParent(&hands->transform(), false);
    Frames(2);
    EXPECT_EQ(AnimationSet(), "hunter_carrying");
    world->Destroy(piece);
    Frames(2);
    EXPECT_EQ(AnimationSet(), "hunter_unarmed") << "handed over: unarmed until the next way out";
}

// The volume has the tag and a collider but no resource component. Capacity 0 counts as full even
// with nothing gathered, so the alert shows; with 5 there is room and it stays hidden.
TEST_F(HuntFixture, APieceWithoutResourceGetsOnlyTheFullCheck) {
    GameManager::instance->resourcesManager.maxCapacity = 0;
    Player().OnTriggerEnter(Volume(*world, "Resource"));
    EXPECT_TRUE(Player().alertBox->activeSelf());
    // Hidden by hand, as the alert would otherwise still be up from the first touch.
    Player().alertBox->SetActive(false);
    GameManager::instance->resourcesManager.maxCapacity = 5;
    Player().OnTriggerEnter(Volume(*world, "Resource"));
    EXPECT_FALSE(Player().alertBox->activeSelf());
}

// At 60 frames a second the alert is still up after 30 + 29 = 59 frames and gone after 61. Counted
// in game time at half speed it would last 120 frames, and restarted by the second request it
// would last until frame 90.
TEST_F(HuntFixture, TheAlertShowsForOneSecondOfRealTimeAndIgnoresRequestsMeanwhile) {
    world->clock().timeScale = 0.5f;  // game time runs slow; the alert keeps to real time
    Player().ShowFullText();
    EXPECT_TRUE(Player().alertBox->activeSelf());
    Frames(30);
    Player().ShowFullText();  // ignored: the first second goes on
    Frames(29);
    EXPECT_TRUE(Player().alertBox->activeSelf());
    Frames(2);
    EXPECT_FALSE(Player().alertBox->activeSelf());
}

TEST_F(HuntFixture, TheIndicatorShowsOnlyBeyondItsDistance) {
    Indicator& indicator = *Player().tutorialIndicator;
    GameObject& pointer = *indicator.indicatorObj;
    GameObject* goal = world->CreateObject("Goal");
    const Vec3 from = indicator.transform().position();
    struct Case {
        const char* name;
        Vec3 offset;
        bool farLimit;
        bool shown;
    };
    // Taken from the component, so the cases keep straddling the limit if the scene's value
    // changes. The limit itself still hides the pointer, and height is left out: 30 up but 0.5
    // along the ground counts as near.
    const float d = indicator.distanceToHide;
    for (const Case& c : {Case{"exactly at distanceToHide", Vec3(d, 0, 0), false, false},
                          Case{"just beyond it", Vec3(0, 0, d + 0.01f), false, true},
                          Case{"above, within it on the ground", Vec3(0.5f, 30, 0), false, false},
                          Case{"beyond the far limit", Vec3(0, 0, 80), true, false},
                          Case{"within the far limit", Vec3(0, 0, 50), true, true}}) {
        SCOPED_TRACE(c.name);
        indicator.haveMaxDistance = c.farLimit;
        indicator.target = ember::Ref<GameObject>(goal);
        goal->transform().SetPosition(from + c.offset);
        // The indicator looks at its target once a frame, so the new position shows only after
        // this step.
        Frames(1);
        EXPECT_EQ(pointer.activeSelf(), c.shown);
        if (c.shown) {
            // A dot product above 0.999 allows about 2.5 degrees of error. The direction is taken
            // from the pointer's own position, not the indicator's.
            const Vec3 facing = pointer.transform().forward();
            const Vec3 to = glm::normalize(goal->transform().position() - pointer.transform().position());
            EXPECT_GT(glm::dot(facing, to), 0.999f);
        }
    }
    // The last case left the pointer showing, so it is the cleared target that hides it here.
    indicator.target = {};
    Frames(1);
    EXPECT_FALSE(pointer.activeSelf()) << "no target hides it";
}

}  // namespace emberwood::test
