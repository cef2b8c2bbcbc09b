/*
 * Builds a GL program from two source strings, compiling each stage and then linking. Failures
 * become a RenderError carrying the driver's log, and the GL objects made so far are deleted
 * before it leaves. On success the caller owns the program.
 */
#include "platform/render/gl_program.hpp"

#include <string>

#include "platform/render/window.hpp"

namespace platform::render::detail {

namespace {

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null, which stays in the text. With no log the string
    // is a single null character.
    std::string text(std::size_t(length > 0 ? length : 1), '\0');
    if (is_program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text;
}

GLuint compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log has to be read before the shader is deleted, since it goes with it.
        std::string log = info_log(shader, false);
        glDeleteShader(shader);
        throw RenderError(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                          " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GLuint build_program(const char* name, const char* vertex_source, const char* fragment_source) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        // A failed fragment shader would otherwise leak the vertex shader already compiled.
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here and lives on until the program is deleted, so this
    // can come before the link check.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = info_log(program, true);
        glDeleteProgram(program);
        throw RenderError(std::string(name) + " program does not link: " + log);
    }
    return program;
}

}  // namespace platform::render::detail
