/*
 * Tracks draw sources and running cameras by pointer without owning them, so each must be removed
 * before it is destroyed.
 */
#include "render/RenderWorld.h"

#include <algorithm>

namespace Kiln {

void RenderWorld::Remove(IDrawSource& source)
{
    auto it = std::find(_sources.begin(), _sources.end(), &source);
    if (it != _sources.end())
        _sources.erase(it);
}

void RenderWorld::AddCamera(Camera& camera)
{
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end())
        _cameras.push_back(&camera);
    // Also runs for a camera already listed: it becomes main but keeps its place in the order.
    _mainCamera = &camera;
}

void RenderWorld::RemoveCamera(Camera& camera)
{
    auto it = std::find(_cameras.begin(), _cameras.end(), &camera);
    if (it != _cameras.end())
        _cameras.erase(it);
    // Checked after the erase, so back() cannot be the departing camera.
    if (_mainCamera == &camera)
        _mainCamera = _cameras.empty() ? nullptr : _cameras.back();
}

void RenderWorld::Collect(DrawList& list) const
{
    for (IDrawSource* source : _sources)
        source->CollectDraws(list);
}

} // namespace Kiln
