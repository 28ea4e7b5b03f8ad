#include "FloorProgram.h"

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <vector>

namespace nimbra::bench {

namespace {

// The program's vertex stage does this much: the position through unchanged.
const char* const kVertexSource =
    "#version 330\n"
    "layout(location = 0) in vec4 position;\n"
    "void main() { gl_Position = position; }\n";

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum stage, const char* source, std::string* log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *log += shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

FloorProgram::FloorProgram(const std::string& fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource, &log_);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource.c_str(), &log_);
    if (vertex && fragment) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) {
            program_ = program;
        } else {
            log_ += programLog(program);
            glDeleteProgram(program);
        }
    }
    // The program keeps what it needs; the shader objects go now.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
}

FloorProgram::~FloorProgram() {
    if (program_) glDeleteProgram(program_);
}

void FloorProgram::use() { glUseProgram(program_); }

void FloorProgram::setVector(const char* name, const float values[4]) {
    GLint location = glGetUniformLocation(program_, name);
    if (location >= 0) glUniform4fv(location, 1, values);
}

void FloorProgram::setMatrixRows(const char* name, const float values[16]) {
    GLint location = glGetUniformLocation(program_, name);
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_TRUE, values);
}

} // namespace nimbra::bench
