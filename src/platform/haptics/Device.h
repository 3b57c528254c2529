#pragma once
#include <vector>

namespace ember {

// The device's vibration motor. A vibration rumbles the first haptic device SDL offers (a
// phone's motor, a gamepad) and is recorded in every case, so runs without one, headless runs
// and tests can see what the game asked for.
class Device {
  public:
    // Vibrates once for `milliseconds`. Durations of 0 or less are recorded but do not rumble.
    static void Vibrate(long long milliseconds);

    // Every duration asked for since the start or the last ClearVibrations, oldest first.
    static const std::vector<long long>& Vibrations();
    static void ClearVibrations();

    // Closes the haptic device and lets go of SDL's haptic subsystem (the app calls it on quit).
    static void Shutdown();
};

}  // namespace ember
