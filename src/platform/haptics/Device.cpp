#include "platform/haptics/Device.h"

#include <SDL.h>

#include <algorithm>

namespace ember {

namespace {

struct HapticState {
    std::vector<long long> vibrations;
    bool initTried = false;
    bool subsystemUp = false;
    SDL_Haptic* haptic = nullptr;
    bool rumbleReady = false;
};

HapticState& State() {
    static HapticState s;
    return s;
}

// Opens the haptic subsystem on first use, and the first device once one is there. A machine
// without haptics (or without any SDL video/input back end, as on a build server) simply never
// rumbles.
SDL_Haptic* OpenHaptic() {
    auto& s = State();
    if (!s.initTried) {
        s.initTried = true;
        s.subsystemUp = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    }
    if (!s.subsystemUp) return nullptr;
    if (!s.haptic && SDL_NumHaptics() > 0) {
        s.haptic = SDL_HapticOpen(0);
        s.rumbleReady = s.haptic && SDL_HapticRumbleSupported(s.haptic) == SDL_TRUE &&
                        SDL_HapticRumbleInit(s.haptic) == 0;
    }
    return s.rumbleReady ? s.haptic : nullptr;
}

}  // namespace

void Device::Vibrate(long long milliseconds) {
    State().vibrations.push_back(milliseconds);
    if (milliseconds <= 0) return;
    if (SDL_Haptic* haptic = OpenHaptic()) {
        // SDL takes 32 bits, and its largest value means "forever"; stop one short of it.
        auto length = static_cast<Uint32>(std::min<long long>(milliseconds, SDL_HAPTIC_INFINITY - 1));
        SDL_HapticRumblePlay(haptic, 1.0f, length);
    }
}

const std::vector<long long>& Device::Vibrations() {
    return State().vibrations;
}

void Device::ClearVibrations() {
    State().vibrations.clear();
}

void Device::Shutdown() {
    auto& s = State();
    if (s.haptic) SDL_HapticClose(s.haptic);
    if (s.subsystemUp) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s.haptic = nullptr;
    s.rumbleReady = false;
    s.subsystemUp = false;
    s.initTried = false;
}

}  // namespace ember
