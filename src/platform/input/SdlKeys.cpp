/*
 * Translates an SDL key symbol into the engine's Key, with no state of its own.
 */
#include "platform/input/SdlKeys.h"

#include <SDL.h>

namespace ember {

std::optional<Key> SdlKeys::KeyOf(int code) {
    // Letters and digits map by offset, which relies on Key listing them in order: SDLK_7 is
    // SDLK_0 + 7 and gives Digit7.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    switch (code) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        // Function keys, modifiers and punctuation end here, so callers must check for an empty
        // result.
        default:
            return std::nullopt;
    }
}

}  // namespace ember
