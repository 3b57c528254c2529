/*
 * Saves a run's input as line-based text and reads it back for replay. On the writing side, Open
 * puts down the header, Write appends a frame line followed by that frame's events, and Close adds
 * the frame count that marks the file as complete, so the calls belong in that order. On the
 * reading side, Parse checks the whole text before a single frame is handed out, and Next then
 * walks the parsed frames. Both sides spell out the same words and field order, so a change to a
 * line's layout has to be made in both.
 */
#include "platform/input/InputRecording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"

namespace ember {

namespace {

// The reader accepts this version and no other, so raising it makes existing recordings
// unreadable.
constexpr int kFormatVersion = 1;
constexpr std::string_view kMagic = "emberwood-input";
// A recording is a few dozen bytes a frame; a day of play is well under this.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

// Shortest text that reads back as the same value.
template <class T>
std::string Exact(T value) {
    // The shortest form of a double takes at most 24 characters, so 40 are enough. to_chars
    // ignores the locale and writes no terminator, which is why the string is built up to
    // result.ptr.
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Write calls this for the three pointer types alone, so the default stands for PointerUp.
const char* PointerWord(InputEventType type) {
    switch (type) {
        case InputEventType::PointerDown:
            return "down";
        case InputEventType::PointerMove:
            return "move";
        default:
            return "up";
    }
}

// Splits at runs of blanks and returns views into `line`, which are valid as long as the text
// behind it. Counting '\r' as a blank lets files with CRLF line ends parse too.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Reads the whole word as one number, or fails.
template <class T>
bool Number(std::string_view word, T& out) {
    auto result = std::from_chars(word.data(), word.data() + word.size(), out);
    // Checking ptr refuses trailing characters: "12x" converts to 12 but stops at the x.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return false;
    // from_chars also accepts "inf" and "nan". They are refused here because a NaN would slip
    // through range checks such as `delta < 0 || delta > 10`.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// Printable text of a word for a message: bytes outside plain ASCII become \xNN.
std::string Shown(std::string_view word) {
    std::string shown;
    // At most 40 bytes are shown, which keeps a message short when the file is really binary data.
    for (char c : word.substr(0, 40)) {
        // Plain char may be signed; without the cast a byte such as 0xe9 would be negative and
        // print as more than two hex digits.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            shown += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            shown += hex;
        }
    }
    return shown;
}

}  // namespace

bool InputRecordingWriter::Open(const std::string& path, const RecordingHeader& header, std::string& error) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "--record " + path + ": cannot write the file";
        return false;
    }
    path_ = path;
    // The writer can be opened again for another recording, so the count starts over.
    frames_ = 0;
    out_ << kMagic << ' ' << kFormatVersion << '\n';
    out_ << "seed " << header.seed << '\n';
    if (header.sceneFile.empty()) {
        out_ << "scene " << header.sceneIndex << '\n';
    } else {
        out_ << "scene-file " << header.sceneFile << '\n';
    }
    out_ << "time-scale " << Exact(header.timeScale) << '\n';
    // The line is left out when no stick is held, and the reader then leaves header_.stick empty.
    if (header.stick)
        out_ << "stick " << Exact(header.stick->first) << ' ' << Exact(header.stick->second) << '\n';
    return true;
}

void InputRecordingWriter::Write(const FrameInput& frame) {
    // Without an open file this does nothing, so a caller need not check whether it is recording.
    if (!out_.is_open()) return;
    ++frames_;
    // The events that follow carry no frame number; they belong to the nearest frame line above
    // them.
    out_ << "frame " << Exact(frame.delta) << ' ' << frame.windowWidth << ' ' << frame.windowHeight << '\n';
    for (const InputEvent& e : frame.events) {
        switch (e.type) {
            case InputEventType::PointerDown:
            case InputEventType::PointerMove:
            case InputEventType::PointerUp:
                out_ << PointerWord(e.type) << ' ' << e.pointerId << ' ' << (e.touch ? 1 : 0) << ' '
                     << Exact(e.position.x) << ' ' << Exact(e.position.y) << '\n';
                break;
            case InputEventType::KeyDown:
                out_ << "key-down " << KeyName(e.key) << ' ' << (e.repeat ? 1 : 0) << '\n';
                break;
            case InputEventType::KeyUp:
                out_ << "key-up " << KeyName(e.key) << '\n';
                break;
            case InputEventType::FocusLost:
                out_ << "focus-lost\n";
                break;
            case InputEventType::FocusGained:
                out_ << "focus-gained\n";
                break;
            case InputEventType::Resize:
                out_ << "resize " << e.width << ' ' << e.height << '\n';
                break;
            case InputEventType::Quit:
                out_ << "quit\n";
                break;
        }
    }
}

// Without an open file there is nothing to finish, so closing twice succeeds as well.
bool InputRecordingWriter::Close(std::string& error) {
    if (!out_.is_open()) return true;
    out_ << "end " << frames_ << '\n';
    // Stream errors stay set, so one test after the flush covers each earlier write and whatever
    // was still buffered. It comes before close so that the result is known first.
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok) error = "--record " + path_ + ": the recording could not be written in full";
    return ok;
}

bool InputRecordingReader::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "--replay " + path + ": not a readable file";
        return false;
    }
    // If the size query fails, file_size returns the largest uintmax_t, so that case is refused
    // here too.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        error = "--replay " + path + ": larger than any recording (over 256 MiB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = "--replay " + path + ": cannot read the file";
        return false;
    }
    return Parse(text.str(), path, error);
}

// Starts from an empty state, so a reader can be used again. On failure, the header and frames
// read so far remain, so the result must be checked before they are used.
bool InputRecordingReader::Parse(const std::string& text, const std::string& name, std::string& error) {
    header_ = RecordingHeader{};
    frames_.clear();
    next_ = 0;
    int lineNumber = 0;
    bool sawMagic = false;
    bool ended = false;
    // Returns false so that a caller can report and leave in one statement. It sees lineNumber by
    // reference, and blank and comment lines are counted, so the number matches a text editor's.
    auto fail = [&](const std::string& what) {
        error = "--replay " + name + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // The last line may lack a newline; pos then ends up past the size and the loop stops.
        if (eol == std::string::npos) eol = text.size();
        const std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        // Blank lines and comments were skipped above, so those may still follow the closing line.
        if (ended) return fail("content after the closing \"end\" line");
        const std::string_view word = w[0];
        auto count = [&](std::size_t n) { return w.size() == n; };
        if (!sawMagic) {
            int version = 0;
            if (word != kMagic || !count(2) || !Number(w[1], version))
                return fail("not an input recording (it should start with \"emberwood-input " +
                            std::to_string(kFormatVersion) + "\")");
            if (version != kFormatVersion)
                return fail("recorded in format version " + std::to_string(version) +
                            "; this build replays version " + std::to_string(kFormatVersion));
            sawMagic = true;
            continue;
        }
        // Header lines are valid only before the first frame. Later, a word such as "seed" falls
        // through to the event branch and is reported as an unknown line.
        const bool inFrames = !frames_.empty();
        if (word == "seed" && !inFrames) {
            // Parsing into an unsigned type makes from_chars refuse a minus sign.
            if (!count(2) || !Number(w[1], header_.seed))
                return fail("\"seed\" needs a whole number from 0 up");
        } else if (word == "scene" && !inFrames) {
            if (!count(2) || !Number(w[1], header_.sceneIndex) || header_.sceneIndex < 0)
                return fail("\"scene\" needs a scene index from 0 up");
        } else if (word == "scene-file" && !inFrames) {
            if (w.size() < 2) return fail("\"scene-file\" needs a path");
            header_.sceneFile = std::string(line.substr(line.find(w[1])));
            while (!header_.sceneFile.empty() &&
                   (header_.sceneFile.back() == '\r' || header_.sceneFile.back() == ' '))
                header_.sceneFile.pop_back();
        } else if (word == "time-scale" && !inFrames) {
            if (!count(2) || !Number(w[1], header_.timeScale) || header_.timeScale < 0)
                return fail("\"time-scale\" needs a number from 0 up");
        } else if (word == "stick" && !inFrames) {
            float h = 0, v = 0;
            // Each axis is checked by itself, so "stick 1 1" passes although its length is above
            // 1.
            if (!count(3) || !Number(w[1], h) || !Number(w[2], v) || std::abs(h) > 1 || std::abs(v) > 1)
                return fail("\"stick\" needs two numbers in [-1, 1]");
            header_.stick = std::make_pair(h, v);
        } else if (word == "frame") {
            FrameInput frame;
            // Number has to succeed before its value is compared, and the || chain keeps that
            // order.
            if (!count(4) || !Number(w[1], frame.delta) || frame.delta < 0 || frame.delta > 10 ||
                !Number(w[2], frame.windowWidth) || !Number(w[3], frame.windowHeight) ||
                frame.windowWidth < 0 || frame.windowHeight < 0)
                return fail("\"frame\" needs a time in [0, 10] s and a window width and height from 0 up");
            frames_.push_back(std::move(frame));
        } else if (word == "end") {
            std::int64_t n = -1;
            if (!count(2) || !Number(w[1], n)) return fail("\"end\" needs the frame count");
            // Catches frames lost or added in the middle. "end 3" after two frame lines fails;
            // "end 0" with no frames is a valid, empty recording.
            if (n != FrameCount())
                return fail("the closing line counts " + std::to_string(n) + " frames but the file holds " +
                            std::to_string(FrameCount()));
            ended = true;
        } else if (!inFrames) {
            return fail("unknown header line \"" + Shown(word) + "\"");
        } else {
            // Anything else after the first frame must be an event. Each branch below sets the
            // type, because a fresh InputEvent is a Quit.
            InputEvent e;
            if (word == "down" || word == "move" || word == "up") {
                e.type = word == "down"   ? InputEventType::PointerDown
                         : word == "move" ? InputEventType::PointerMove
                                          : InputEventType::PointerUp;
                int touch = 0;
                if (!count(5) || !Number(w[1], e.pointerId) || !Number(w[2], touch) ||
                    !Number(w[3], e.position.x) || !Number(w[4], e.position.y) || e.pointerId < 0 ||
                    (touch != 0 && touch != 1))
                    return fail("\"" + std::string(word) +
                                "\" needs a pointer id, 0 or 1 for touch, and x y");
                e.touch = touch == 1;
            } else if (word == "key-down" || word == "key-up") {
                const bool down = word == "key-down";
                // The words include the line's own name: "key-down A 0" has three, "key-up A" has
                // two.
                if (!count(down ? 3 : 2)) return fail("\"" + std::string(word) + "\" needs a key name");
                std::optional<Key> key = KeyFromName(w[1]);
                if (!key) return fail("unknown key \"" + Shown(w[1]) + "\"");
                e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
                e.key = *key;
                if (down) {
                    int repeat = 0;
                    if (!Number(w[2], repeat) || (repeat != 0 && repeat != 1))
                        return fail("\"key-down\" needs 0 or 1 for a repeat");
                    e.repeat = repeat == 1;
                }
            } else if (word == "focus-lost" && count(1)) {
                e.type = InputEventType::FocusLost;
            } else if (word == "focus-gained" && count(1)) {
                e.type = InputEventType::FocusGained;
            } else if (word == "quit" && count(1)) {
                e.type = InputEventType::Quit;
            } else if (word == "resize") {
                e.type = InputEventType::Resize;
                if (!count(3) || !Number(w[1], e.width) || !Number(w[2], e.height) || e.width < 0 ||
                    e.height < 0)
                    return fail("\"resize\" needs a width and height from 0 up");
            } else {
                return fail("unknown line \"" + Shown(word) + "\"");
            }
            // inFrames is true here, so frames_ holds at least one frame and back() is valid.
            frames_.back().events.push_back(e);
        }
    }
    // Reached for empty text and for text with nothing but blank lines and comments.
    if (!sawMagic) {
        error = "--replay " + name + ": empty; not an input recording";
        return false;
    }
    // A run that stopped before Close leaves no closing line, so its recording is refused even if
    // each line in it is well formed.
    if (!ended) {
        error = "--replay " + name + ": truncated after frame " + std::to_string(FrameCount()) +
                " (no closing \"end\" line)";
        return false;
    }
    return true;
}

// The pointer leads into frames_ and stays valid until the next Parse or Open. After the last
// frame, further calls keep returning null.
const FrameInput* InputRecordingReader::Next() {
    if (next_ >= frames_.size()) return nullptr;
    return &frames_[next_++];
}

}  // namespace ember
