#pragma once
#include <string>
#include <unordered_map>

#include "platform/math/Math.h"

namespace ember {

// A linked vertex + fragment program with its uniforms looked up by name. Needs a current
// OpenGL context; holds the program's id as a plain number.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure says which stage of which program failed and why.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const;

    void Set(const char* uniform, const Mat4& value);
    void Set(const char* uniform, Vec3 value);
    void Set(const char* uniform, Vec2 value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, int value);

  private:
    int Location(const char* uniform);

    unsigned int program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace ember
