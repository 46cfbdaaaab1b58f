/*
 * Lists this object as a draw source between enable and disable, and appends one draw with a
 * freshly computed matrix at each collection.
 */
#include "render/MeshRenderer.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {

glm::mat4 MeshRenderer::ModelMatrix() const
{
    // The rightmost factor acts first: scale, rotation, then offset, so the offset is not scaled
    // by the mesh scale.
    const glm::mat4 local
        = glm::translate(glm::mat4(1.0f), _offset) * glm::mat4_cast(_rotation) * glm::scale(glm::mat4(1.0f), _scale);
    return Transform().LocalToWorld() * local;
}

void MeshRenderer::OnEnable()
{
    Engine().Render().Add(*this);
}

void MeshRenderer::OnDisable()
{
    Engine().Render().Remove(*this);
}

void MeshRenderer::CollectDraws(DrawList& list)
{
    list.meshes.push_back(MeshDraw { _mesh, ModelMatrix(), _color, _castShadows });
}

} // namespace Kiln
