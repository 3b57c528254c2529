#pragma once

namespace emberwood {

// The upgrade levels read from the store, made safe and shown at start. A level comes from the
// save file, which may hold a level from a longer upgrade list or an edited one: every level is
// kept between -1 (never bought) and the last level its record, bow models, range volumes and
// helper slots can show, with an error line naming what was cut. Then the hired helpers are
// activated and stand on their own. Runs as a start hook of the game manager, before the player
// shows its bow model and range volume.
class StoredUpgrades {
  public:
    StoredUpgrades() = delete;

    static void ApplyAtStart();
    // The highest level upgrade `position` may hold in this scene; -1 when none.
    static int LastLevel(int position);
};

}  // namespace emberwood
