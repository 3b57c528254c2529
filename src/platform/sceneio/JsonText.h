#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ember {

// Parses the JSON (comments allowed) of the game's data files: scenes, prefabs, settings,
// animators and sounds. Nothing it is given can make it throw, crash or recurse without end; a
// bad text gives one printable error line that starts with `name`:
//   scene.json: malformed JSON: parse error at line 3, column 14: syntax error ...
//   scene.json: line 7, column 40: number 1e400 is too large (objects[0].components[1].delay)
//   scene.json: values nested deeper than 256 levels
class JsonText {
  public:
    // Deeper nesting is refused while parsing, before it could exhaust the stack of the code that
    // copies, prints or walks the value. Real data stays far below it.
    static constexpr int kMaxDepth = 256;

    static bool Parse(std::string_view text, const std::string& name, nlohmann::json& out,
                      std::string& error);
};

}  // namespace ember
