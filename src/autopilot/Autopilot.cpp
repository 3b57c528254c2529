/*
 * Turns one look at the world into touches on the frame's input, once per call to Play. The Sight
 * feeds a progress stamp and the goal chooser; the chosen goal then drives either the thumb or the
 * tapping finger. Game time and summed frame time are kept apart, because panels and taps depend
 * on both. Last, the stuck watch gets the same stamp, and a goal without headway is set aside in
 * the chooser.
 */
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/World.h"

namespace emberwood {

namespace {

// Everything the autopilot counts as headway besides walking closer.
std::uint64_t ProgressStamp(const Sight& s) {
    // Each value is folded into the running hash, so order matters: a piece moving from raw to
    // cooked changes the stamp though the total stays the same. Only the number of animals goes
    // in, so their wandering is not headway.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](long long v) { h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
    mix(s.raw);
    mix(s.cooked);
    mix(s.money);
    mix(s.counterMoney);
    mix(s.counterMeat);
    mix(s.grillRaw);
    mix(s.grillCooking);
    mix(s.grillCooked);
    mix(s.tutorialStep.value_or(-1));
    mix(s.panelOpen);
    mix(static_cast<long long>(s.animals.size()));
    for (const Sight::Site& site : s.sites) mix(site.missing);
    for (const Sight::Upgrade& u : s.upgrades) mix(u.price);
    return h;
}

std::string At(ember::Vec3 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.z);
    return text;
}

}  // namespace

Autopilot::Autopilot()
    : steerer_([](ember::Vec3 from, ember::Vec3 to) { return ember::NavMesh::CalculatePath(from, to); }),
      watch_(kPatience) {}

void Autopilot::Play(ember::World& world, ember::FrameInput& frame) {
    realTime_ += frame.delta;
    ember::Vec2 window(static_cast<float>(frame.windowWidth), static_cast<float>(frame.windowHeight));
    Sight sight = eyes_.Look(world, window);
    finger_.Update(frame.events);

    // Both clocks are noted only on the first frame the panel is seen; -1 means no panel is open.
    if (sight.panelOpen && panelSince_ < 0) {
        panelSince_ = sight.time;
        panelSinceReal_ = realTime_;
    } else if (!sight.panelOpen) {
        panelSince_ = panelSinceReal_ = -1;
    }

    const std::uint64_t stamp = ProgressStamp(sight);
    if (stamp != stamp_) {
        stamp_ = stamp;
        stampSince_ = sight.time;
    }
    Goal goal = chooser_.Choose(sight);
    // Only the description is compared, so a wandering animal keeps its route until the steerer
    // itself finds that the target has moved too far.
    if (goal.what != goal_.what) steerer_.Forget();
    goal_ = goal;

    float distance = 0;
    switch (goal_.kind) {
        case Goal::Kind::Tap: {
            thumb_.Lift(frame.events);
            // Both clocks must pass kPanelSettle, so the slower one decides when the first tap may
            // come.
            bool settled =
                sight.time - panelSince_ >= kPanelSettle && realTime_ - panelSinceReal_ >= kPanelSettle;
            if (settled && !finger_.Busy() && realTime_ - lastTap_ >= kTapSpacing) {
                finger_.Tap(goal_.tap, frame.events);
                lastTap_ = realTime_;
            }
            break;
        }
        case Goal::Kind::Walk: {
            distance = std::hypot(goal_.target.x - sight.hunter.x, goal_.target.z - sight.hunter.z);
            ember::Vec3 way = steerer_.Steer(sight.hunter, goal_.target, goal_.arriveRadius, sight.time);
            // Gentler on the last metre, so the hunter stops on a spot rather than past it.
            float push = std::fmin(1.0f, std::fmax(0.35f, distance));
            // A spot acts once per visit (and a piece of meat that lay still under the hunter
            // is touched only by walking onto it): where nothing happens any more, the hunter
            // backs off the way it came and walks on again.
            if (way.x != 0 || way.z != 0) {
                // The approach is frozen during a step-off, so the hunter backs away along one
                // line.
                if (sight.time >= stepOffUntil_) approach_ = way;
            }
            // The radius tells stand-on spots from the rest: 0.35 for a station passes, 2.0 for a
            // hunt does not.
            bool onSpot = goal_.arriveRadius <= kSpotRadius && distance <= kOnSpot;
            // A step-off begun at 100 s lasts until 100.5 s, and the next can begin at 103.5 s at
            // the earliest.
            if (onSpot && sight.time - stampSince_ >= kRestepAfter &&
                sight.time - stepOffUntil_ >= kRestepAfter)
                stepOffUntil_ = sight.time + kStepOffFor;
            if (sight.time < stepOffUntil_) {
                way = -approach_;
                push = 1;
            }
            if (way.x == 0 && way.z == 0)
                thumb_.Lift(frame.events);
            else
                thumb_.Push(way * push, sight, frame.events);
            break;
        }
        case Goal::Kind::Idle:
            thumb_.Lift(frame.events);
            break;
    }

    const std::string what = goal_.kind == Goal::Kind::Idle ? "wait for something to do" : goal_.what;
    if (watch_.Watch(what, distance, stamp, sight.time)) {
        ++stalls_;
        std::string line =
            "autopilot: stuck for " + std::to_string(static_cast<int>(kPatience)) + " s trying to " + what;
        if (goal_.kind == Goal::Kind::Walk) line += " (going to " + At(goal_.target) + ")";
        line += ", standing at " + At(sight.hunter);
        ember::Log::Warning(line);
        // A goal that sticks again waits twice as long each time.
        int& times = stalledGoals_[what];
        // Successive stalls of one goal set it aside for 45, 90, 180, 360 and then 720 seconds;
        // the cap on the shift keeps it at 720 from there on.
        chooser_.Avoid(what, sight.time + kSetAside * (1 << std::min(times, 4)));
        ++times;
    }
}

}  // namespace emberwood
