#pragma once

#include <string>

namespace nimbra::bench {

// A linked GLSL program made of the floor's pass-through vertex shader and a
// test's fragment shader, in the current context. `id()` is 0 when compiling
// or linking failed; `log()` then holds the driver's messages.
class FloorProgram {
public:
    explicit FloorProgram(const std::string& fragmentSource);
    ~FloorProgram();
    FloorProgram(const FloorProgram&) = delete;
    FloorProgram& operator=(const FloorProgram&) = delete;

    unsigned id() const { return program_; }
    const std::string& log() const { return log_; }

    // Makes the program current; the setters below act on the current one.
    void use();
    // Sets a uniform the program uses; one the compiler dropped as unused is
    // skipped, as there is nothing to set.
    void setVector(const char* name, const float values[4]);
    // Sixteen values row by row: the shader sees row r, column c as [c][r].
    void setMatrixRows(const char* name, const float values[16]);

private:
    unsigned program_ = 0;
    std::string log_;
};

} // namespace nimbra::bench
