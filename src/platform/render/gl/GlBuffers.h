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

// A float attribute read once per instance from the bound array buffer, at `offset` bytes.
void InstanceAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset);

// Points a mesh's instance attributes at `first` in the shared mesh instance buffer (GL ES 3.0 has
// no base-instance draw, so the offset goes into the pointers). The mesh's vertex array is bound.
void BindMeshInstances(GLuint buffer, int first);

// The same for a buffer of model matrices alone (16 floats each, as the shadow pass keeps): the
// model attributes point at `first`, the colour and normal ones are switched off.
void BindModelInstances(GLuint buffer, int first);

} // namespace Kiln
