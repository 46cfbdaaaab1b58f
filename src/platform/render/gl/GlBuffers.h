#pragma once
// Small helpers for the GL back end's vertex buffers. Need a current GL context.
#include <epoxy/gl.h>

#include <cstddef>

namespace Kiln {

// Grows a streaming buffer to hold `bytes` and replaces its contents; the old storage is orphaned
// so the driver need not wait for last frame's draws. `capacity` is the buffer's size in bytes.
void StreamBuffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

// A float attribute read per vertex from the bound array buffer, at `offset` bytes.
void VertexAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset);

} // namespace Kiln
