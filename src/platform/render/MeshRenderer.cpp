/*
 * Appends one mesh draw per collection while enabled, and counts how many in a row kept the same
 * matrix.
 */
#include "render/MeshRenderer.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {

glm::mat4 MeshRenderer::ModelMatrix() const
{
    // Applied right to left, so the mesh scale does not stretch the offset.
    const glm::mat4 local
        = glm::translate(glm::mat4(1.0f), _offset) * glm::mat4_cast(_rotation) * glm::scale(glm::mat4(1.0f), _scale);
    return Transform().LocalToWorld() * local;
}

void MeshRenderer::OnEnable()
{
    // Wherever it was when it went, it has only just come.
    _sameDraws = 0;
    Engine().Render().Add(*this);
}

void MeshRenderer::OnDisable()
{
    Engine().Render().Remove(*this);
}

void MeshRenderer::CollectDraws(DrawList& list)
{
    const glm::mat4 model = ModelMatrix();
    // The comparison is exact: the slightest drift restarts the count at 1, and the 30th equal
    // draw is the first settled.
    if (model == _lastModel) {
        _sameDraws = std::min(_sameDraws + 1, SettleFrames);
    } else {
        _lastModel = model;
        _sameDraws = 1;
    }
    list.meshes.push_back(MeshDraw { _mesh, model, _color, _castShadows, _sameDraws >= SettleFrames, _silhouette });
}

} // namespace Kiln
