#include "physics/VolumeOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Kiln::PhysicsDetail {

namespace {

// Squared distance from a point (in the box's frame) to the box.
btScalar DistanceSquared(const btVector3& p, const btVector3& half)
{
    btScalar sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const btScalar out = std::abs(p[i]) - half[i];
        if (out > 0.0f)
            sum += out * out;
    }
    return sum;
}

// Smallest squared distance from the segment a..b (in the box's frame) to the box. Along the
// segment each axis adds a quadratic piece that changes only where the axis crosses a face
// plane, so the exact minimum is the least of the pieces' minima between those crossings.
btScalar SegmentDistanceSquared(const btVector3& a, const btVector3& b, const btVector3& half)
{
    const btVector3 d = b - a;
    std::array<btScalar, 8> cuts {};
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f)
            continue;
        for (const btScalar plane : { -half[i], half[i] }) {
            const btScalar t = (plane - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f)
                cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    // At most eight: sorted in place by insertion.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j)
            std::swap(cuts[j - 1], cuts[j]);
    btScalar best = DistanceSquared(a, half);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (t1 <= t0)
            continue;
        // On this piece every axis is below, inside or above its slab throughout.
        const btScalar mid = 0.5f * (t0 + t1);
        btScalar qa = 0.0f, qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = a[i] + mid * d[i];
            btScalar offset;
            if (x > half[i])
                offset = a[i] - half[i];
            else if (x < -half[i])
                offset = a[i] + half[i];
            else
                continue;
            // (offset + t d)^2 = d^2 t^2 + 2 offset d t + offset^2
            qa += d[i] * d[i];
            qb += 2.0f * offset * d[i];
        }
        btScalar t = t1;
        if (qa > 0.0f)
            t = std::clamp(-qb / (2.0f * qa), t0, t1);
        else if (qb >= 0.0f)
            t = t0;
        best = std::min({ best, DistanceSquared(a + t * d, half), DistanceSquared(a + t1 * d, half) });
    }
    return best;
}

// Separating-axis test of two boxes: `rotation` and `offset` place box b in box a's frame.
bool BoxesOverlap(const btVector3& ha, const btVector3& hb, const btMatrix3x3& rotation, const btVector3& offset)
{
    // Near-parallel edges give cross products of almost zero length: padded, they cannot make
    // a false separating axis.
    constexpr btScalar Pad = 1e-6f;
    btScalar r[3][3], abs[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = rotation[i][j];
            abs[i][j] = std::abs(r[i][j]) + Pad;
        }
    const btVector3& t = offset;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2];
        if (std::abs(t[i]) >= ha[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j];
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(along) >= ra + hb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j];
            const btScalar rb = hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
            const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(along) >= ra + rb)
                return false;
        }
    }
    return true;
}

} // namespace

void VolumeBox::Place(const btTransform& at, const btVector3& halfExtents)
{
    pose = at;
    half = halfExtents;
    const btMatrix3x3 abs = at.getBasis().absolute();
    const btVector3 reach(abs[0].dot(half), abs[1].dot(half), abs[2].dot(half));
    aabbMin = at.getOrigin() - reach;
    aabbMax = at.getOrigin() + reach;
}

bool Overlaps(const VolumeBox& box, const btCollisionShape& shape, const btTransform& at)
{
    const btTransform local = box.pose.inverseTimes(at);
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
        return DistanceSquared(local.getOrigin(), box.half) < radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btScalar radius = capsule.getRadius();
        const btVector3 spine = local.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        const btVector3& centre = local.getOrigin();
        return SegmentDistanceSquared(centre - spine, centre + spine, box.half) < radius * radius;
    }
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return BoxesOverlap(box.half, half, local.getBasis(), local.getOrigin());
    }
    default: {
        btVector3 lo, hi;
        shape.getAabb(at, lo, hi);
        return lo.x() < box.aabbMax.x() && hi.x() > box.aabbMin.x() && lo.y() < box.aabbMax.y()
            && hi.y() > box.aabbMin.y() && lo.z() < box.aabbMax.z() && hi.z() > box.aabbMin.z();
    }
    }
}

} // namespace Kiln::PhysicsDetail
