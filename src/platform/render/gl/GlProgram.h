#pragma once
// A linked GLSL program. Shader text is written to the subset desktop GL 3.3 core and GL ES 3.0
// share (in/out, layout locations, texture(), no fixed-function names); the #version line and the
// ES precision defaults are put in front here, chosen by the current context.
// Needs a current GL context for everything but construction.
#include "render/gl/GlApi.h"

#include <string>

namespace Kiln {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);

    GLuint Id() const { return _id; }
    // -1 when the program has no such active uniform (the driver may drop unused ones).
    GLint Uniform(const char* name) const;

    // "#version 330 core" on desktop GL, "#version 300 es" plus precision lines on GL ES.
    static const char* Header();

private:
    GLuint _id = 0;
};

} // namespace Kiln
