#include "render/RenderWorld.h"

#include <algorithm>

namespace Kiln {

void RenderWorld::Remove(IDrawSource& source)
{
    auto it = std::find(_sources.begin(), _sources.end(), &source);
    if (it != _sources.end())
        _sources.erase(it);
}

void RenderWorld::Collect(DrawList& list) const
{
    for (IDrawSource* source : _sources)
        source->CollectDraws(list);
}

} // namespace Kiln
