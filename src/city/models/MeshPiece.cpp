#include "city/models/MeshPiece.h"

#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <cstddef>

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
    // Walked in place rather than gathered into a list: patients are marked as they are picked
    // up, during play, and that must not allocate.
    for (std::size_t i = 0; i < root.ComponentCount(); ++i)
        if (auto* renderer = dynamic_cast<Kiln::MeshRenderer*>(&root.ComponentAt(i)))
            renderer->SetSilhouette(color);
    for (Kiln::GameObject* child : root.Children())
        MarkSilhouette(*child, color);
}

} // namespace Orv::Wardhopper
