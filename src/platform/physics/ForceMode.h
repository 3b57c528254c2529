#pragma once

namespace ember {

// How AddForce treats its vector.
//  Force          newtons, acting through the next fixed step (mass matters)
//  Acceleration   metres per second squared through the next fixed step (mass ignored)
//  Impulse        newton-seconds applied at once (mass matters)
//  VelocityChange metres per second added at once (mass ignored)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace ember
