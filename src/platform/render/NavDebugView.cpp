/*
 * Copies the navigation system's debug edges into the frame as coloured lines. Both ends of an
 * edge rise by the same height, so it keeps its slope.
 */
#include "platform/render/NavDebugView.h"

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/World.h"

namespace ember {

void NavDebugView::Draw(const World& world, RenderFrame& frame) {
    const NavigationSystem* nav = world.FindSystem<NavigationSystem>();
    if (!nav) return;
    const NavDebugLines lines = nav->DebugLines();
    const Vec3 lift(0.0f, kLift, 0.0f);
    for (const auto& s : lines.inner) frame.AddLine(s.from + lift, s.to + lift, kInner);
    for (const auto& s : lines.border) frame.AddLine(s.from + lift, s.to + lift, kBorder);
}

}  // namespace ember
