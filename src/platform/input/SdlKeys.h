#pragma once
#include <optional>

#include "platform/input/Key.h"

namespace ember {

// SDL's key codes as the engine's keys, for the window's event loop.
class SdlKeys {
  public:
    // By key symbol, not position, so the shortcut letters are the letters printed on the key;
    // none for a key the game does not read. `sdlKeycode` is an SDL_Keycode.
    static std::optional<Key> KeyOf(int sdlKeycode);
};

}  // namespace ember
