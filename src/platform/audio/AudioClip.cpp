/*
 * Both arguments are taken by value and moved, so temporaries avoid copying the samples.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

namespace ember {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

}  // namespace ember
