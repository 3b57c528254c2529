/*
 * Copies the physics world's debug lines into the frame's line list, and leaves the frame as it is
 * without a physics system.
 */
#include "platform/render/ColliderDebugView.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace ember {

void ColliderDebugView::Draw(const World& world, RenderFrame& frame) {
    const PhysicsWorld* physics = world.FindSystem<PhysicsWorld>();
    if (!physics) return;
    for (const PhysicsDebugLine& line : physics->DebugLines()) frame.AddLine(line.from, line.to, line.color);
}

}  // namespace ember
