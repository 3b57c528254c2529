/*
 * Compiles and links a vertex and fragment pair into one GL program and sets its uniforms by name.
 * Build comes first, then Use, then the Set overloads, because glUniform calls write to whichever
 * program is current.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/ShaderSources.h"

namespace ember {

// Returns 0 on failure with the driver's message in log. The version text goes in as a separate
// first part, since GLSL wants it ahead of other code.
static GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {ShaderSources::kVersion, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the text is a valid empty string when the driver reports no
    // log.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = "shader " + name + ": vertex stage does not compile: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        // The vertex shader already exists at this point and would otherwise leak.
        glDeleteShader(vs);
        error = "shader " + name + ": fragment stage does not compile: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and live as long as the program needs them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = "shader " + name + ": does not link: " + text.data();
        glDeleteProgram(program_);
        // Zero tells the destructor that there is nothing left to delete.
        program_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

// Asks the driver once per name and remembers the answer. An unknown or optimised-out uniform is
// stored as -1, which glUniform calls silently ignore.
int ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it == locations_.end())
        it = locations_.emplace(uniform, glGetUniformLocation(program_, uniform)).first;
    return it->second;
}

void ShaderProgram::Set(const char* u, const Mat4& v) {
    // No transpose, as glm stores matrices by column just as GL reads them.
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* u, Vec3 v) {
    glUniform3f(Location(u), v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* u, Vec2 v) {
    glUniform2f(Location(u), v.x, v.y);
}
void ShaderProgram::Set(const char* u, float v) {
    glUniform1f(Location(u), v);
}
void ShaderProgram::Set(const char* u, int v) {
    glUniform1i(Location(u), v);
}

}  // namespace ember
