#include "render/gl/GlBuffers.h"

#include <algorithm>

namespace Kiln {

void StreamBuffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes)
{
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // A quarter to spare: the city's vertex buffers grow in a few steps and stay near their need.
        capacity = std::max(bytes + bytes / 4, capacity + capacity / 4);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void VertexAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 0);
}

} // namespace Kiln
