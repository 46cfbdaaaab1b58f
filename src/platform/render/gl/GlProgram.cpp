/*
 * Builds a GL program from a vertex and a fragment shader body. Build compiles each body behind
 * the shared Header, links the two and stores the result; a failure at any step returns false with
 * the driver's log in the error text. Uniform then looks names up in the stored program.
 */
#include "render/gl/GlProgram.h"

#include <vector>

namespace Kiln {
namespace {

GLuint Compile(GLenum stage, const char* body, std::string& log)
{
    // GL joins the strings in order, and the header goes first because #version must come before
    // any other code.
    const char* parts[] = { GlProgram::Header(), body };
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero; at least one zeroed char is kept, so an empty
    // log still reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram()
{
    if (_id)
        glDeleteProgram(_id);
}

const char* GlProgram::Header()
{
    if (GlIsDesktop())
        return "#version 330 core\n";
    // ES fragment shaders have no default precision for float or sampler2DShadow, so bodies using
    // them would not compile without these lines.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error)
{
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = std::string(name) + " link: " + text.data();
        glDeleteProgram(program);
        return false;
    }
    // The old program is replaced only after a successful link, so a failed rebuild keeps it
    // usable. Uniform locations taken from it must be looked up again.
    if (_id)
        glDeleteProgram(_id);
    _id = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) const
{
    // Gives -1 for a name the linked program does not use, which glUniform calls ignore.
    return glGetUniformLocation(_id, name);
}

} // namespace Kiln
