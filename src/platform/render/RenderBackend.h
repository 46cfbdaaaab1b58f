#pragma once
// What draws a frame. The headless engine has none; the window has the GL back end.
namespace Kiln {

class Engine;

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Render(Engine& engine) = 0;
};

} // namespace Kiln
