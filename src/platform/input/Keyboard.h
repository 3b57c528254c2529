#pragma once
#include <bitset>

#include "platform/input/Key.h"

namespace ember {

// The keyboard as the game sees it during one frame. The front end (or a script) calls
// BeginFrame when the frame's input is read, then Press and Release for the key events that
// came in; game code asks GetKeyDown for "pressed this frame" and GetKey for "held".
class Keyboard {
  public:
    static void BeginFrame();
    static void Press(Key key);
    static void Release(Key key);

    // The key went down during this frame.
    static bool GetKeyDown(Key key);
    // The key went up during this frame.
    static bool GetKeyUp(Key key);
    // The key is held now.
    static bool GetKey(Key key);

    // Forgets everything, held keys included (a focus loss, a test's start).
    static void Reset();

  private:
    struct State {
        std::bitset<kKeyCount> held, down, up;
    };
    static State& Keys();
};

}  // namespace ember
