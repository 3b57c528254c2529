#pragma once
#include <string>
#include <vector>

namespace ember {

// A finished sound: mono float samples at the engine's one sample rate. Clips are immutable once
// built and shared between the library and every voice that plays them.
class AudioClip {
  public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int Frames() const { return static_cast<int>(samples_.size()); }
    // Seconds.
    float Length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

  private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace ember
