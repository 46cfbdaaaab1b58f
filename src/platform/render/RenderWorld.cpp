/*
 * Keeps the draw sources and running cameras a frame is built from. Each source stores its own
 * index in _drawSlot, so Remove can blank its entry without a search; Compact and Collect later
 * slide the survivors down and rewrite those indices. Both lists hold plain pointers, so a source
 * or camera must be removed before it is destroyed.
 */
#include "render/RenderWorld.h"

#include <algorithm>

namespace Kiln {

void RenderWorld::Add(IDrawSource& source)
{
    if (source._drawSlot >= 0)
        return;
    // Runs before the new slot is taken from the list's size: 10 slots with 5 holes shrink to 5
    // and the source gets slot 5, while 4 holes are left alone.
    if (_holes > 0 && _holes * 2 >= static_cast<int>(_sources.size()))
        Compact();
    source._drawSlot = static_cast<int>(_sources.size());
    _sources.push_back(&source);
}

void RenderWorld::Remove(IDrawSource& source)
{
    const int slot = source._drawSlot;
    if (slot < 0 || slot >= static_cast<int>(_sources.size()) || _sources[static_cast<std::size_t>(slot)] != &source)
        return;
    _sources[static_cast<std::size_t>(slot)] = nullptr;
    source._drawSlot = -1;
    ++_holes;
}

void RenderWorld::Compact()
{
    std::size_t kept = 0;
    for (IDrawSource* source : _sources)
        if (source) {
            source->_drawSlot = static_cast<int>(kept);
            _sources[kept++] = source;
        }
    _sources.resize(kept);
    _holes = 0;
}

void RenderWorld::AddCamera(Camera& camera)
{
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end())
        _cameras.push_back(&camera);
    _mainCamera = &camera;
}

void RenderWorld::RemoveCamera(Camera& camera)
{
    auto it = std::find(_cameras.begin(), _cameras.end(), &camera);
    if (it != _cameras.end())
        _cameras.erase(it);
    if (_mainCamera == &camera)
        _mainCamera = _cameras.empty() ? nullptr : _cameras.back();
}

void RenderWorld::Collect(DrawList& list)
{
    // A source's CollectDraws must not add or remove sources; the walk closes the holes as it goes.
    std::size_t kept = 0;
    for (IDrawSource* source : _sources) {
        if (!source)
            continue;
        source->_drawSlot = static_cast<int>(kept);
        // kept never passes the entry being read, so no unread pointer is overwritten.
        _sources[kept++] = source;
        source->CollectDraws(list);
    }
    _sources.resize(kept);
    _holes = 0;
}

} // namespace Kiln
