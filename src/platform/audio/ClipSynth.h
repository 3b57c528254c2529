#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundDescription.h"

namespace ember {

// Turns sound descriptions into clips. Every clip is rendered once, deterministically (noise
// comes from a seeded generator), so the same file always gives the same samples.
class ClipSynth {
  public:
    struct Result {
        std::shared_ptr<const AudioClip> clip;  // null on failure
        std::string error;                      // "<file>: <field>: <problem>" on failure
        explicit operator bool() const { return clip != nullptr; }
    };

    static AudioClip Render(const SoundDescription& sound, std::string name);
    // `name` becomes the clip's name; `source` names the description in errors.
    static Result FromText(std::string_view text, std::string name, std::string_view source);
    // The clip is named after the file's stem: data/sounds/ArrowShoot.json gives "ArrowShoot".
    static Result FromFile(const std::filesystem::path& path);
};

}  // namespace ember
