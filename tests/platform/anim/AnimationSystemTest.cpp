#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerLibrary.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"

namespace ember::test {

// Hears a walker's footfalls; each one also flips another walker between walking and idling,
// as game code called from an animation event may.
class HerdListener : public Behaviour {
    EMBER_COMPONENT(HerdListener)
  public:
    std::vector<std::string>* heard = nullptr;
    Animator* other = nullptr;
    void Step(int foot) {
        heard->push_back(gameObject().name + " " + std::to_string(foot));
        if (other) other->SetBool("Walking", !other->GetBool("Walking"));
    }
};
EMBER_DEFINE_TYPE(HerdListener)
void HerdListener::Reflect(Reflector<HerdListener>& r) {
    r.Method("Step", &HerdListener::Step);
}

}  // namespace ember::test

using namespace ember;
using namespace ember::test;

namespace {

const std::string kWalker = std::string(EMBER_SOURCE_DIR) + "/tests/fixtures/animators/test_walker.json";
constexpr double kDt = 1.0 / 60.0;

// Hundreds of walkers, enough for the poses to be shared out among threads: most walk (no
// events), some idle with footfalls that flip a walker further down the list, at a spread of
// speeds so that runs and footfalls fall at every place in the list.
struct Herd {
    World world;
    std::vector<std::string> heard;
    std::vector<Animator*> animators;
    std::vector<Transform*> posed;

    explicit Herd(int workers, int count = 400) {
        world.System<AnimationSystem>().SetWorkerThreads(workers);
        for (int i = 0; i < count; ++i) {
            GameObject* walker = world.CreateObject("Walker" + std::to_string(i));
            Transform* body = &world.CreateObject("Body", &walker->transform())->transform();
            posed.push_back(body);
            posed.push_back(&world.CreateObject("LeftLeg", body)->transform());
            auto* animator = walker->AddComponent<Animator>();
            EXPECT_TRUE(animator->SetController(kWalker));
            animator->speed = 0.5f + 0.01f * static_cast<float>(i % 97);
            animator->SetBool("Walking", i % 13 != 0);
            animators.push_back(animator);
        }
        for (int i = 0; i < count; i += 13) {
            auto* listener = animators[static_cast<size_t>(i)]->gameObject().AddComponent<HerdListener>();
            listener->heard = &heard;
            listener->other = animators[static_cast<size_t>((i + 150) % count)];
        }
    }

    // Every posed value, as bits.
    std::vector<unsigned char> Poses() const {
        std::vector<unsigned char> out;
        for (const Transform* t : posed) {
            const auto* p = reinterpret_cast<const unsigned char*>(&t->localPosition);
            const auto* r = reinterpret_cast<const unsigned char*>(&t->localRotation);
            out.insert(out.end(), p, p + sizeof t->localPosition);
            out.insert(out.end(), r, r + sizeof t->localRotation);
        }
        return out;
    }
};

// What a herd heard and posed after each of 150 frames on `workers` threads, with the set's
// one-shot fired by a trigger on a few of them at frame 40 and a hole in the list, mid-run, from
// frame 90. One world at a time, so the herds are played one after the other.
struct Recording {
    std::vector<std::vector<std::string>> heard;
    std::vector<std::vector<unsigned char>> poses;
};

Recording Play(int workers) {
    Herd herd(workers);
    EXPECT_EQ(herd.world.System<AnimationSystem>().workerThreads(), workers);
    Recording out;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 40)
            for (std::size_t i = 5; i < herd.animators.size(); i += 31) herd.animators[i]->SetTrigger("Sit");
        if (frame == 90) herd.animators[200]->SetEnabled(false);
        herd.world.RunFrames(1, kDt);
        out.heard.push_back(herd.heard);
        out.poses.push_back(herd.Poses());
    }
    return out;
}

}  // namespace

TEST(AnimationThreads, PosesAndEventsAreThoseOfTheGameThreadAloneFrameByFrame) {
    const Recording inline_ = Play(0);
    const Recording threaded = Play(3);
    for (std::size_t frame = 0; frame < inline_.poses.size(); ++frame) {
        ASSERT_EQ(inline_.heard[frame], threaded.heard[frame]) << "frame " << frame;
        ASSERT_TRUE(inline_.poses[frame] == threaded.poses[frame]) << "frame " << frame;
    }
    EXPECT_GT(threaded.heard.back().size(), 50u) << "footfalls fired all along";
}

// A footfall that flips a later walker takes effect in the same frame, as it does when every
// animator steps on the game thread in turn: the flipped walker starts its cross-fade at once.
TEST(AnimationThreads, EventsReachLaterAnimatorsBeforeTheyStep) {
    Herd herd(3, 300);
    for (Animator* a : herd.animators) a->SetBool("Walking", true);
    Animator* idler = herd.animators[10];
    Animator* flipped = herd.animators[250];
    idler->SetBool("Walking", false);
    auto* listener = idler->gameObject().GetComponent<HerdListener>();
    if (!listener) listener = idler->gameObject().AddComponent<HerdListener>();
    listener->heard = &herd.heard;
    listener->other = flipped;
    flipped->SetBool("Walking", false);
    herd.world.RunFrames(2, kDt);
    ASSERT_FALSE(flipped->IsInTransition());
    // Idle's first footfall is at 0.25 s of its clip at the walker's speed.
    int frames = 0;
    while (herd.heard.empty() && frames++ < 120) herd.world.RunFrames(1, kDt);
    ASSERT_FALSE(herd.heard.empty());
    EXPECT_TRUE(flipped->IsInTransition()) << "the flip was seen in the frame of the footfall";
}

// Two animators that pose one object: the one enabled later writes last, every frame, also
// when hundreds of others around them are posed on threads and the two would fall to
// different threads side by side.
TEST(AnimationThreads, AnObjectPosedByTwoAnimatorsShowsTheLaterOnesPose) {
    std::string error;
    auto still = AnimatorControllerLoader::ParseText(R"({
      "entry": "Hold",
      "clips": {"hold": {"tracks": [
        {"path": "LeftLeg", "property": "rotation", "keys": [[0, [0, 0, 45]], [1, [0, 0, 45]]]}]}},
      "states": [{"name": "Hold", "clip": "hold"}]
    })",
                                                     "holder", error);
    ASSERT_TRUE(still) << error;
    AnimatorControllerLibrary::Add("test_leg_holder", still);

    Herd herd(3, 300);
    for (Animator* a : herd.animators) a->SetBool("Walking", true);
    // Walker 31's leg is also held by an animator on its body, which steps right after it:
    // the walkers after 31 are enabled again behind the holder.
    constexpr int kWalker = 31;
    Transform* body = herd.posed[2 * kWalker];
    Transform* leg = herd.posed[2 * kWalker + 1];
    auto* holder = body->gameObject().AddComponent<Animator>();
    ASSERT_TRUE(holder->SetController("test_leg_holder"));
    for (std::size_t i = kWalker + 1; i < herd.animators.size(); ++i) {
        herd.animators[i]->SetEnabled(false);
        herd.animators[i]->SetEnabled(true);
    }
    const Quat held = math::FromEuler({0, 0, 45});
    for (int frame = 0; frame < 60; ++frame) {
        herd.world.RunFrames(1, kDt);
        ASSERT_EQ(std::memcmp(&leg->localRotation, &held, sizeof held), 0) << "frame " << frame;
    }
    // Gone again: the walker's own swing shows.
    holder->SetEnabled(false);
    herd.world.RunFrames(5, kDt);
    EXPECT_NE(std::memcmp(&leg->localRotation, &held, sizeof held), 0);
}
