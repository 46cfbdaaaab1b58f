#pragma once
// Small helpers for the GL back end's vertex buffers. Need a current GL context.
#include "render/gl/GlApi.h"

#include <cstddef>

namespace Kiln {

// Grows a streaming buffer to hold `bytes` and replaces its contents, in place: each buffer is
// written once a frame, and last frame's draws from it are done by then (the window's swap waits
// for them on a software rasteriser). Orphaning the storage instead had the software driver
// allocate and free the whole buffer every frame, a megabyte for the city's vertices, and its heap
// grew with them. `capacity` is the buffer's size in bytes.
void StreamBuffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

// A float attribute read per vertex from the bound array buffer, at `offset` bytes.
void VertexAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset);

} // namespace Kiln
