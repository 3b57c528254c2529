/*
 * Measures each frame's distance against the best so far; a new goal, enough headway or a changed
 * stamp restarts the clock.
 */
#include "autopilot/StuckWatch.h"

namespace emberwood {

bool StuckWatch::Watch(const std::string& what, float distance, std::uint64_t progress, double time) {
    if (!watching_ || what != what_) {
        watching_ = true;
        what_ = what;
        best_ = distance;
        progress_ = progress;
        since_ = time;
        return false;
    }
    // With a best of 10 m, 9.6 m restarts nothing and leaves the best at 10, so small steps add
    // up.
    if (distance < best_ - kHeadway || progress != progress_) {
        if (distance < best_) best_ = distance;
        progress_ = progress;
        since_ = time;
        return false;
    }
    if (time - since_ < patience_) return false;
    since_ = time;
    best_ = distance;
    return true;
}

}  // namespace emberwood
