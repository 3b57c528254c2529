#pragma once
#include <memory>
#include <string>

#include "platform/anim/AnimatorController.h"

namespace ember {

// The animation sets by name, each read once from data/animators/NAME.json and then shared.
// A name ending in ".json" is read as a file path instead. A file that fails to load logs its
// error once; later requests for it return null quietly.
class AnimatorControllerLibrary {
  public:
    static std::shared_ptr<const AnimatorController> Get(const std::string& name);
    // Puts a controller built in code under a name (tests, tools); replaces any cached one.
    static void Add(const std::string& name, std::shared_ptr<const AnimatorController> controller);
    static void Clear();
    static std::string PathOf(const std::string& name);
};

}  // namespace ember
