#pragma once
// MeshPiece: the building block of the city's models. A child of `parent` named `name`, standing
// at `at` in the parent's space and drawing `mesh` in `color`, scaled to `scale` (the unit meshes
// are 1 across; the capsule is 2 tall). Only the mesh is scaled, so pieces hung under a piece keep
// the metres of its parent. Call inside the scene's build.
#include "math/Math.h"
#include "render/DrawList.h"

namespace Kiln {
class GameObject;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

Kiln::GameObject& MeshPiece(Kiln::Scene& scene, const char* name, Kiln::GameObject& parent, Kiln::MeshKind mesh,
    const Kiln::Color& color, const Kiln::Vector3& at, const Kiln::Vector3& scale);

// Gives every mesh under `root` (itself included, hidden ones too) a silhouette of `color`, so
// where a building hides it from the camera it shows through (Kiln::MeshRenderer::SetSilhouette).
// For what the player follows: each such mesh costs two more draws of it a frame. A colour of
// alpha 0 (NoSilhouette) takes it off. Allocates nothing, so it may run during play.
void MarkSilhouette(Kiln::GameObject& root, const Kiln::Color& color);
inline constexpr Kiln::Color NoSilhouette { 0.0f, 0.0f, 0.0f, 0.0f };

} // namespace Orv::Wardhopper
