#pragma once
#include <cstddef>
#include <string>

namespace ember {

// Reads one of the game's data files (scenes, prefabs, settings, animators, sounds) whole.
// Only a regular file of at most kMaxBytes is read: a device, a pipe or a folder named where a
// file belongs (`--scene /dev/zero`) is refused before a byte is taken, so it can neither hang
// the game nor fill its memory. On failure `error` is one line naming the file:
//   data/scenes/game.json: cannot be read
//   /dev/zero: not a regular file
//   big.json: 70000000 bytes, more than the 64 MiB a data file may have
class DataFile {
  public:
    static constexpr std::size_t kMaxBytes = 64u << 20;

    static bool Read(const std::string& path, std::string& text, std::string& error);
};

}  // namespace ember
