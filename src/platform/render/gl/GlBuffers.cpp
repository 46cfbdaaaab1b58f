#include "render/gl/GlBuffers.h"

#include "render/gl/GlInstances.h"

#include <algorithm>

namespace Kiln {

void StreamBuffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes)
{
    glBindBuffer(target, buffer);
    if (bytes > capacity)
        capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void VertexAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 0);
}

void InstanceAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

void BindMeshInstances(GLuint buffer, int first)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
        InstanceAttribute(
            2 + column, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, model) + column * 4 * sizeof(float));
    InstanceAttribute(6, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, color));
    for (GLuint column = 0; column < 3; ++column)
        InstanceAttribute(
            7 + column, 3, sizeof(MeshInstance), base + offsetof(MeshInstance, normal) + column * 3 * sizeof(float));
}

} // namespace Kiln

namespace Kiln {

void BindModelInstances(GLuint buffer, int first)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr GLsizei stride = 16 * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(first) * stride;
    for (GLuint column = 0; column < 4; ++column)
        InstanceAttribute(2 + column, 4, stride, base + column * 4 * sizeof(float));
    for (GLuint location = 6; location < 10; ++location)
        glDisableVertexAttribArray(location);
}

} // namespace Kiln
