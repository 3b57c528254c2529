/*
 * Keeps one process-wide set of key bits: `held` lasts across frames, while `down` and `up` are
 * cleared by BeginFrame, which must therefore run before the frame's events.
 */
#include "platform/input/Keyboard.h"

namespace ember {

namespace {
bool Valid(Key key) {
    return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount;
}
size_t Bit(Key key) {
    return static_cast<size_t>(key);
}
}  // namespace

Keyboard::State& Keyboard::Keys() {
    static State s;
    return s;
}

void Keyboard::BeginFrame() {
    Keys().down.reset();
    Keys().up.reset();
}

// Pressing a held key sets `down` again, so callers filter out auto-repeat.
void Keyboard::Press(Key key) {
    if (!Valid(key)) return;
    Keys().down.set(Bit(key));
    Keys().held.set(Bit(key));
}

void Keyboard::Release(Key key) {
    // A release without a press, as after Reset, reports no key-up.
    if (!Valid(key) || !Keys().held.test(Bit(key))) return;
    Keys().held.reset(Bit(key));
    Keys().up.set(Bit(key));
}

bool Keyboard::GetKeyDown(Key key) {
    return Valid(key) && Keys().down.test(Bit(key));
}
bool Keyboard::GetKeyUp(Key key) {
    return Valid(key) && Keys().up.test(Bit(key));
}
bool Keyboard::GetKey(Key key) {
    return Valid(key) && Keys().held.test(Bit(key));
}

void Keyboard::Reset() {
    Keys() = State{};
}

}  // namespace ember
