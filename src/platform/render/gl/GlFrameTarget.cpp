/*
 * Owns a framebuffer with colour and depth-stencil renderbuffers, whose names are generated once
 * and whose storage Resize allocates again for each new size.
 */
#include "render/gl/GlFrameTarget.h"

namespace Kiln {

GlFrameTarget::~GlFrameTarget()
{
    // GL ignores zero names, so a target that was never resized deletes nothing.
    glDeleteFramebuffers(1, &_framebuffer);
    const GLuint renderbuffers[] = { _color, _depth };
    glDeleteRenderbuffers(2, renderbuffers);
}

bool GlFrameTarget::Resize(int width, int height)
{
    // A size that failed is remembered too: asking for it again returns false without another
    // attempt.
    if (_framebuffer && _width == width && _height == height)
        return _complete;
    if (!_framebuffer) {
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(1, &_color);
        glGenRenderbuffers(1, &_depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves framebuffer 0 bound, so the caller has to bind Framebuffer() before drawing into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _width = width;
    _height = height;
    return _complete;
}

} // namespace Kiln
