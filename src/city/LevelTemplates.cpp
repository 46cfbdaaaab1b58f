/*
 * Makes the container of level templates once and shares it. Each entry pairs a name with a build
 * function, which creates the level under the given parent when it is called; making the container
 * itself places nothing in a scene. The one level here is scenery made of plain meshes, with a
 * Level component on its root and no colliders.
 */
#include "city/LevelTemplates.h"

#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/Level.h"
#include "shell/TemplatesContainer.h"

namespace Orv::Wardhopper {
namespace {

// Stands a box on the ground: position.y is ignored and the centre goes to half the height, so a
// height of 5 puts it at 2.5. The size is the transform's own scale here, so a child of a block
// would be stretched with it.
Kiln::GameObject& Block(Kiln::Scene& scene, Kiln::GameObject& parent, const char* name, Kiln::Vector3 position,
    Kiln::Vector3 size, Kiln::Color color, float turn = 0.0f)
{
    Kiln::GameObject& block = scene.CreateObject(name, &parent);
    block.Transform().SetLocalPosition({ position.x, size.y * 0.5f, position.z });
    block.Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, turn, 0.0f));
    block.Transform().SetLocalScale(size);
    block.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, color);
    return block;
}

Kiln::GameObject& BuildPlaceholderLevel(Kiln::Scene& scene, Kiln::GameObject* parent)
{
    Kiln::GameObject& root = scene.CreateObject("Placeholder level", parent);
    root.AddComponent<Harrowmint::Level>();

    Kiln::GameObject& ground = scene.CreateObject("Ground", &root);
    ground.Transform().SetLocalScale({ 60.0f, 1.0f, 60.0f });
    ground.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, Kiln::Color { 0.42f, 0.62f, 0.36f, 1.0f })
        .SetCastShadows(false);
    Kiln::GameObject& road = scene.CreateObject("Road", &root);
    // Lifted by 0.01 because two planes at the same height would flicker through each other.
    road.Transform().SetLocalPosition({ 0.0f, 0.01f, 0.0f });
    road.Transform().SetLocalScale({ 6.0f, 1.0f, 60.0f });
    road.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, Kiln::Color { 0.36f, 0.37f, 0.40f, 1.0f })
        .SetCastShadows(false);

    Block(scene, root, "Hospital", { -8.0f, 0.0f, 8.0f }, { 7.0f, 5.0f, 6.0f }, { 0.95f, 0.95f, 0.97f, 1.0f });
    // Starts at the ground like the other blocks, so its height of 6.2 shows 1.2 above the
    // hospital's 5.
    Block(scene, root, "Hospital roof sign", { -8.0f, 0.0f, 4.9f }, { 2.2f, 6.2f, 0.3f }, { 0.9f, 0.22f, 0.25f, 1.0f });
    Block(scene, root, "House A", { 8.0f, 0.0f, 6.0f }, { 4.0f, 3.0f, 4.0f }, { 0.93f, 0.62f, 0.35f, 1.0f }, 15.0f);
    Block(scene, root, "House B", { 9.0f, 0.0f, -4.0f }, { 3.5f, 4.0f, 3.5f }, { 0.55f, 0.70f, 0.90f, 1.0f }, -10.0f);
    Block(scene, root, "House C", { -8.0f, 0.0f, -5.0f }, { 4.0f, 2.5f, 5.0f }, { 0.98f, 0.84f, 0.40f, 1.0f }, 5.0f);
    Block(scene, root, "Ambulance", { 1.5f, 0.0f, -1.0f }, { 1.6f, 1.5f, 3.0f }, { 1.0f, 1.0f, 1.0f, 1.0f });
    const Kiln::Vector3 trees[] = { { 4.5f, 0.0f, 12.0f }, { -4.5f, 0.0f, 1.0f }, { 5.0f, 0.0f, -9.0f },
        { -4.2f, 0.0f, -12.0f }, { 13.0f, 0.0f, 1.0f }, { -13.0f, 0.0f, 2.0f } };
    for (const Kiln::Vector3& at : trees) {
        // The tree object is left unscaled, so trunk and crown are sized apart. The trunk's centre
        // at 0.6 is half its height of 1.2; the crown spans 1.0 to 2.8 and hides the trunk's top.
        Kiln::GameObject& tree = scene.CreateObject("Tree", &root);
        tree.Transform().SetLocalPosition(at);
        Kiln::GameObject& trunk = scene.CreateObject("Trunk", &tree);
        trunk.Transform().SetLocalPosition({ 0.0f, 0.6f, 0.0f });
        trunk.Transform().SetLocalScale({ 0.35f, 1.2f, 0.35f });
        trunk.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cylinder, Kiln::Color { 0.50f, 0.34f, 0.22f, 1.0f });
        Kiln::GameObject& crown = scene.CreateObject("Crown", &tree);
        crown.Transform().SetLocalPosition({ 0.0f, 1.9f, 0.0f });
        crown.Transform().SetLocalScale(Kiln::Vector3 { 1.8f });
        crown.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, Kiln::Color { 0.26f, 0.55f, 0.30f, 1.0f });
    }
    return root;
}

Harrowmint::TemplatesContainer MakeLevelTemplates()
{
    Harrowmint::TemplatesContainer container;
    container.levels.push_back({ "Placeholder level", BuildPlaceholderLevel });
    container.debugLevel = { "Placeholder level", BuildPlaceholderLevel };
    return container;
}

} // namespace

const Harrowmint::TemplatesContainer& LevelTemplates()
{
    // Built on the first call; later calls return the same object, so pointers to it stay valid.
    static const Harrowmint::TemplatesContainer container = MakeLevelTemplates();
    return container;
}

} // namespace Orv::Wardhopper
