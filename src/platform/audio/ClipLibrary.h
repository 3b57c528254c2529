#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ember {

// Every clip the game can play, synthesised once from the sound files of one folder and found by
// name (the file's stem, compared exactly).
class ClipLibrary {
  public:
    // Renders every *.json in `dir`. A file that fails is logged as an error naming the file and
    // field, kept in Errors() and skipped; the others still load. Returns the number of failures.
    int LoadDirectory(const std::filesystem::path& dir);

    // Null when no clip has that name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    const std::vector<std::string>& Errors() const { return errors_; }

    // The game's own sounds in the data folder's sounds/ ($EMBER_DATA or data/), loaded on first use.
    static const ClipLibrary& Game();
    static std::filesystem::path GameDirectory();

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::vector<std::string> errors_;
};

}  // namespace ember
