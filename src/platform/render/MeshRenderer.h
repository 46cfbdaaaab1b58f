#pragma once
// MeshRenderer: draws one unit primitive (render/PrimitiveMesh.h gives the sizes) at its object's
// world pose, in a flat colour lit by the scene's light. The optional mesh offset, rotation and
// scale are applied in the object's local space before its transform, so a 2 x 1 x 4 car body or
// a roof sitting above a wall needs no extra child object.
//
// It draws only while running: it adds itself to the render world's draw sources when enabled and
// takes itself out when disabled.
#include "render/DrawList.h"
#include "scene/Component.h"

namespace Kiln {

class MeshRenderer : public Component, public IDrawSource {
public:
    // Draws in a row at the same model matrix after which a draw is marked settled (MeshDraw):
    // half a second at 60 frames, so a walker pausing for a step does not count.
    static constexpr int SettleFrames = 30;

    MeshRenderer() = default;
    explicit MeshRenderer(MeshKind mesh, Kiln::Color color = {})
        : _mesh(mesh)
        , _color(color)
    {
    }

    MeshKind Mesh() const { return _mesh; }
    void SetMesh(MeshKind mesh) { _mesh = mesh; }
    const Kiln::Color& Color() const { return _color; }
    void SetColor(const Kiln::Color& color) { _color = color; }

    const Vector3& MeshOffset() const { return _offset; }
    void SetMeshOffset(const Vector3& offset) { _offset = offset; }
    const Quaternion& MeshRotation() const { return _rotation; }
    void SetMeshRotation(const Quaternion& rotation) { _rotation = rotation; }
    const Vector3& MeshScale() const { return _scale; }
    void SetMeshScale(const Vector3& scale) { _scale = scale; }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    // Where something hides the mesh, a flat `color` blended by its alpha shows through (MeshDraw);
    // alpha 0, the default, shows nothing. For what the player follows, not for scenery: each such
    // mesh is drawn twice more than the rest.
    const Kiln::Color& Silhouette() const { return _silhouette; }
    void SetSilhouette(const Kiln::Color& color) { _silhouette = color; }

    // Mesh to world: the object's LocalToWorld, then offset, rotation and scale.
    glm::mat4 ModelMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    void CollectDraws(DrawList& list) override;

private:
    MeshKind _mesh = MeshKind::Box;
    Kiln::Color _color;
    Vector3 _offset { 0.0f };
    Quaternion _rotation { 1.0f, 0.0f, 0.0f, 0.0f };
    Vector3 _scale { 1.0f };
    bool _castShadows = true;
    Kiln::Color _silhouette { 0.0f, 0.0f, 0.0f, 0.0f };
    // What the last draw handed in, and how many draws in a row have had it.
    glm::mat4 _lastModel { 0.0f };
    int _sameDraws = 0;
};

} // namespace Kiln
