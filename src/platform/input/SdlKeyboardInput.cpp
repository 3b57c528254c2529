/*
 * Passes SDL key events on to Keyboard: FromSdl picks the engine's key, and Handle turns the event
 * into a press or a release.
 */
#include "platform/input/SdlKeyboardInput.h"

#include <SDL.h>

#include <optional>

#include "platform/input/Keyboard.h"

namespace ember {

namespace {

// By key symbol, not position, so the shortcut letters are the letters printed on the key.
std::optional<Key> FromSdl(SDL_Keycode code) {
    // SDL's letter and digit codes are consecutive, as are the Key values, so an offset is enough:
    // SDLK_c is SDLK_a + 2 and gives Key::C.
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
        // The main and the keypad Enter act as one key.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool SdlKeyboardInput::Handle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    std::optional<Key> key = FromSdl(event.key.keysym.sym);
    // Still true, since it was a keyboard event even if the game has no use for the key.
    if (!key) return true;
    if (event.type == SDL_KEYUP)
        Keyboard::Release(*key);
    else if (!event.key.repeat)  // the system's auto-repeat is not a new press
        Keyboard::Press(*key);
    return true;
}

}  // namespace ember
