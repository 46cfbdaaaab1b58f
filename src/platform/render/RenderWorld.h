#pragma once
// The scene's drawable side: the registered draw sources, the main camera and the screen size.
// Lives in the engine whether or not a back end draws, so projection works headless too.
#include "render/DrawList.h"

#include <vector>

namespace Kiln {

class Camera;

class RenderWorld {
public:
    RenderWorld()
    {
        // The city registers over a thousand sources, and headless (never collected) the list
        // may hold as many holes again before an Add closes them: room for that up front keeps
        // play from growing it.
        _sources.reserve(4096);
        _cameras.reserve(8);
    }

    // Sources draw in the order they were added; UI and translucent meshes rely on it. Adding a
    // source that is already registered, or removing one that is not, changes nothing. Both cost
    // O(1): a removal leaves a hole at the source's slot, and holes are closed up (in order) by
    // the next Collect, or by an Add once they are half the list, so a world that is never drawn
    // (headless) does not grow either.
    void Add(IDrawSource& source);
    void Remove(IDrawSource& source);
    void Collect(DrawList& list);
    // Registered sources, holes not counted.
    int SourceCount() const { return static_cast<int>(_sources.size()) - _holes; }
    // Registered sources and the holes not closed yet: never more than twice SourceCount(), plus one.
    int SlotCount() const { return static_cast<int>(_sources.size()); }

    // The camera the back end draws through, and that screen projections use.
    Camera* MainCamera() const { return _mainCamera; }
    void SetMainCamera(Camera* camera) { _mainCamera = camera; }

    // Cameras call these as they start and stop running. The latest to start becomes main; when
    // the main one stops, the most recent still-running camera takes over (or none).
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // The scene's light and sky (see DrawList.h); scenes set it when they are built.
    Kiln::Lighting& Lighting() { return _lighting; }
    const Kiln::Lighting& Lighting() const { return _lighting; }

    // Pixels of the screen: the window's drawable size, or what the application sets when headless
    // (640 x 480 until it does).
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height)
    {
        _screenWidth = width;
        _screenHeight = height;
    }

private:
    // Closes the holes, keeping the order, and renumbers the slots.
    void Compact();

    std::vector<IDrawSource*> _sources; // nullptr where a source was removed
    int _holes = 0;
    std::vector<Camera*> _cameras; // running cameras, in the order they started
    Camera* _mainCamera = nullptr;
    Kiln::Lighting _lighting;
    int _screenWidth = 640;
    int _screenHeight = 480;
};

} // namespace Kiln
