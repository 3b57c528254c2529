/*
 * Asks the path and its follower for their static types, one after the other.
 */
#include "platform/path/RegisterPathTypes.h"

#include "platform/path/BezierPath.h"
#include "platform/path/BezierPathFollower.h"

namespace ember {

void RegisterPathTypes() {
    BezierPath::StaticType();
    BezierPathFollower::StaticType();
}

}  // namespace ember
