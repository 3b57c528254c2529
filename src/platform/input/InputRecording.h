#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "platform/input/FrameInput.h"

namespace ember {

// What a recording needs besides the frames to start the run the same way.
struct RecordingHeader {
    std::uint64_t seed = 1;
    int sceneIndex = 0;
    std::string sceneFile;  // empty: the scene list's scene `sceneIndex`
    float timeScale = 1;
    std::optional<std::pair<float, float>> stick;  // --stick, held for the whole run
};

// An input recording is a text file, one line a record, numbers in C locale, floats written
// with enough digits to read back the same bits:
//
//     emberwood-input 1                  the format and its version
//     seed 42                            the run's random seed
//     scene 1 | scene-file PATH          where the run starts
//     time-scale 1
//     stick 0.6 0.8                      optional: the held joystick
//     frame DELTA WIDTH HEIGHT           one frame: real seconds it covers, window pixels
//     down|move|up ID TOUCH X Y          a pointer event of that frame (window pixels)
//     key-down NAME REPEAT | key-up NAME
//     focus-lost | focus-gained | resize W H | quit
//     end FRAMES                         closes the file; a file without it is truncated
//
// Lines starting with '#' are comments.
class InputRecordingWriter {
  public:
    // Opens (truncating) `path` and writes the header; false with `error` set when it cannot.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    void Write(const FrameInput& frame);
    // Writes the closing line and flushes; returns false when the disk refused any of it.
    bool Close(std::string& error);
    bool IsOpen() const { return out_.is_open(); }

  private:
    std::ofstream out_;
    std::string path_;
    std::int64_t frames_ = 0;
};

class InputRecordingReader {
  public:
    // Reads the whole file and checks it, header to closing line; false with one line naming
    // the file, the line and what is wrong.
    bool Open(const std::string& path, std::string& error);
    const RecordingHeader& Header() const { return header_; }
    std::int64_t FrameCount() const { return static_cast<std::int64_t>(frames_.size()); }
    // The next frame, or none after the last.
    const FrameInput* Next();

    // Parses a recording held in memory; `name` stands for the file in messages.
    bool Parse(const std::string& text, const std::string& name, std::string& error);

  private:
    RecordingHeader header_;
    std::vector<FrameInput> frames_;
    std::size_t next_ = 0;
};

}  // namespace ember
