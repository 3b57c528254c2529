#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"

namespace ember {

// Reads animator controller files. Everything is checked before a controller is returned; on
// a fault the result is null and `error` is one line naming the file, the field and the fault,
// e.g. `data/animators/hunter.json: transitions[2].conditions[0].mode: unknown mode "above"`.
class AnimatorControllerLoader {
  public:
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, std::string& error);
    // The file's text, already read; `file` only names the source in messages.
    static std::shared_ptr<AnimatorController> ParseText(std::string_view text, const std::string& file,
                                                         std::string& error);
    // `file` only names the source in messages.
    static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& data, const std::string& file,
                                                     std::string& error);

  private:
    using Json = nlohmann::json;
    explicit AnimatorControllerLoader(std::string file) : file_(std::move(file)) {}

    bool Fail(const std::string& field, const std::string& what);
    bool CheckKeys(const Json& object, const std::string& field, std::initializer_list<const char*> known);
    bool ReadController(const Json& data, AnimatorController& out);
    bool ReadParameter(const Json& data, const std::string& field, AnimatorController& out);
    bool ReadClip(const std::string& clipName, const Json& data, const std::string& field,
                  AnimationClip& out);
    bool ReadTrack(const Json& data, const std::string& field, AnimationTrack& out);
    bool ReadEvent(const Json& data, const std::string& field, AnimationClip::Event& out);
    bool ReadState(const Json& data, const std::string& field, AnimatorController& out);
    bool ReadTransition(const Json& data, const std::string& field, AnimatorController& out);
    bool ReadCondition(const Json& data, const std::string& field, const AnimatorController& controller,
                       AnimatorController::Condition& out);
    bool ReadNumber(const Json& object, const char* key, const std::string& field, float& out,
                    bool nonNegative);
    bool ReadBool(const Json& object, const char* key, const std::string& field, bool& out);

    std::string file_;
    std::string error_;
};

}  // namespace ember
