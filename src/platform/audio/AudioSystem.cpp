#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

namespace ember {

namespace {
std::atomic<bool> audible{false};
}

void AudioSystem::SetAudible(bool on) {
    audible = on;
}
bool AudioSystem::Audible() {
    return audible;
}

AudioSystem::AudioSystem(World& world)
    : world_(world), device_(AudioDevice::Create(/*headless=*/!audible)), library_(&ClipLibrary::Game()) {}

AudioSystem::~AudioSystem() {
    // The world tears its systems down before its objects: let the sources know they are on their own.
    for (AudioSource* source : sources_) source->system_ = nullptr;
}

VoiceId AudioSystem::Add(AudioSource& source) {
    sources_.push_back(&source);
    return mixer().CreateVoice();
}

void AudioSystem::Remove(AudioSource& source) {
    mixer().DestroyVoice(source.voice_);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void AudioSystem::EndFrame() {
    for (AudioSource* source : sources_) source->Sync();
    device_->Update(world_.clock().unscaledDeltaTime);
}

}  // namespace ember
