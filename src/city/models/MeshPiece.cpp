#include "city/models/MeshPiece.h"

#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {

Kiln::GameObject& MeshPiece(Kiln::Scene& scene, const char* name, Kiln::GameObject& parent, Kiln::MeshKind mesh,
    const Kiln::Color& color, const Kiln::Vector3& at, const Kiln::Vector3& scale)
{
    Kiln::GameObject& object = scene.CreateObject(name, &parent);
    object.Transform().SetLocalPosition(at);
    object.AddComponent<Kiln::MeshRenderer>(mesh, color).SetMeshScale(scale);
    return object;
}

void MarkSilhouette(Kiln::GameObject& root, const Kiln::Color& color)
{
    for (Kiln::MeshRenderer* renderer : root.GetComponentsInChildren<Kiln::MeshRenderer>(true))
        renderer->SetSilhouette(color);
}

} // namespace Orv::Wardhopper
