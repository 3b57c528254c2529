#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace ember {

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() + "), playing silently");
        return;
    }
    subsystemStarted_ = true;

    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms: short enough that a hit sounds with its frame
    want.callback = [](void* self, Uint8* stream, int bytes) { Callback(self, stream, bytes); };
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback always
    // sees 48 kHz float stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return;
    }
    channels_ = have.channels;
    bufferFrames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so the mixer outlives every use of it.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Update(float seconds) {
    if (device_ == 0) mixer_.Advance(static_cast<double>(seconds) * Mixer::kSampleRate);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int frames = bytes / static_cast<int>(sizeof(float) * device->channels_);
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames, device->channels_);
}

}  // namespace ember
