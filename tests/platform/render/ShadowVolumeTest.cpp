#include "render/ShadowVolume.h"

#include "render/Camera.h"
#include "render/Frustum.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <random>
#include <vector>

namespace Kiln {
namespace {

// The game's view: a portrait screen, the camera high over the street and tilted down, the
// light from above and to one side. The shadow map covers 60 units of view.
class ShadowVolumeTest : public Testing::EngineFixture {
protected:
    static constexpr float Distance = 60.0f;
    static constexpr float Low = 0.0f; // the ground
    static constexpr float High = 8.0f; // the tallest roof in view
    static constexpr float Texel = 0.045f;
    // Enough for the view and the box's margin at the texel size.
    static constexpr int MapSize = 1280;
    const Vector3 light = glm::normalize(Vector3(-0.4f, -1.0f, 0.3f));

    ShadowVolumeTest()
    {
        engine.Render().SetScreenSize(540, 960);
        camera = &Make("Camera").AddComponent<Camera>();
        camera->Transform().SetPosition({ -1.5f, 19.0f, -14.0f });
        camera->Transform().SetRotation(Math::Euler(55.0f, 0.0f, 0.0f));
    }

    glm::mat4 WorldToClip() const { return camera->ProjectionMatrix() * camera->ViewMatrix(); }

    ShadowVolume Fitted() const
    {
        ShadowVolume volume;
        volume.Fit(WorldToClip(), camera->Transform().Position(), camera->FarClipPlane(), Distance, Low, High, light,
            Texel, MapSize);
        return volume;
    }

    // Points that can receive a shadow on screen: in view, within the distance, inside the band.
    std::vector<Vector3> Receivers() const
    {
        std::vector<Vector3> points;
        const Frustum view(WorldToClip());
        const Vector3 eye = camera->Transform().Position();
        const Vector3 forward = camera->Transform().Rotation() * Math::Forward;
        for (float x = -60.0f; x <= 60.0f; x += 1.0f)
            for (float z = -40.0f; z <= 80.0f; z += 1.0f)
                for (float y : { Low, 2.0f, 5.0f, High }) {
                    const Vector3 p(x, y, z);
                    const float depth = glm::dot(p - eye, forward);
                    if (depth > 0.3f && depth < Distance && view.Intersects(Bounds { p, Vector3(0.0f) }))
                        points.push_back(p);
                }
        return points;
    }

    static bool InClip(const glm::mat4& m, const Vector3& p)
    {
        const glm::vec4 c = m * glm::vec4(p, 1.0f);
        return glm::all(glm::lessThanEqual(glm::abs(Vector3(c) / c.w), Vector3(1.0f + 1e-4f)));
    }

    // Where a ray from `from` towards the light first enters `box`, if it does.
    bool RayHits(const Vector3& from, const Bounds& box, Vector3& hit) const
    {
        const Vector3 toLight = -light;
        float enter = 0.0f, leave = 1e9f;
        for (int axis = 0; axis < 3; ++axis) {
            const float lo = box.center[axis] - box.extents[axis], hi = box.center[axis] + box.extents[axis];
            if (std::abs(toLight[axis]) < 1e-8f) {
                if (from[axis] < lo || from[axis] > hi)
                    return false;
                continue;
            }
            float t0 = (lo - from[axis]) / toLight[axis], t1 = (hi - from[axis]) / toLight[axis];
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter > leave)
            return false;
        hit = from + toLight * enter;
        return true;
    }

    Camera* camera = nullptr;
};

// Every caster that stands between the light and a point in view is caught, and the map's volume
// holds both the point and where the light meets the caster, wherever the caster stands, on
// screen or off it.
TEST_F(ShadowVolumeTest, HoldsEveryCasterWhoseShadowCanLandInView)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-70.0f, 70.0f);
    std::uniform_real_distribution<float> along(-50.0f, 90.0f);
    std::uniform_real_distribution<float> size(0.2f, 3.0f);
    std::vector<Bounds> casters;
    for (int i = 0; i < 600; ++i) {
        const Vector3 extents(size(random), size(random) * 2.0f, size(random));
        casters.push_back({ { across(random), extents.y, along(random) }, extents });
    }
    // A tall tower off screen to the right, whose shadow reaches across the view.
    casters.push_back({ { 20.0f, 20.0f, 0.0f }, { 1.0f, 20.0f, 1.0f } });
    ASSERT_FALSE(Frustum(WorldToClip()).Intersects(casters.back()));

    ShadowVolume volume = Fitted();
    ASSERT_FALSE(volume.IsEmpty());
    std::vector<bool> caught(casters.size());
    for (std::size_t i = 0; i < casters.size(); ++i)
        caught[i] = volume.Catches(casters[i]);
    const glm::mat4 map = volume.LightViewProjection();

    const std::vector<Vector3> receivers = Receivers();
    ASSERT_GT(receivers.size(), 1000u);
    int shadowing = 0;
    bool towerShades = false;
    for (const Vector3& p : receivers) {
        ASSERT_TRUE(InClip(map, p)) << p.x << "," << p.y << "," << p.z;
        for (std::size_t i = 0; i < casters.size(); ++i) {
            Vector3 hit;
            if (!RayHits(p, casters[i], hit))
                continue;
            ++shadowing;
            towerShades = towerShades || i + 1 == casters.size();
            ASSERT_TRUE(caught[i]) << "caster " << i << " shades " << p.x << "," << p.y << "," << p.z;
            ASSERT_TRUE(InClip(map, hit)) << "caster " << i;
        }
    }
    EXPECT_GT(shadowing, 100);
    EXPECT_TRUE(towerShades);
    EXPECT_TRUE(caught.back()) << "the tower off screen";

    // Casters far off to the side, or wholly beyond the view along the light, are left out.
    EXPECT_FALSE(volume.Catches({ { 200.0f, 1.0f, 20.0f }, Vector3(1.0f) }));
    EXPECT_FALSE(volume.Catches({ { -10.0f, -30.0f, 10.0f }, Vector3(1.0f) }));
}

// The map covers what is seen at the asked texel size, lined up with the view (a portrait view
// covers a tall narrow part of the map); moving the camera moves the box by whole texels, so
// shadow edges do not crawl; a view too wide for the map gets coarser texels, never a cut region.
TEST_F(ShadowVolumeTest, FitsTheViewAndMovesByWholeTexels)
{
    const ShadowVolume first = Fitted();
    EXPECT_FLOAT_EQ(first.TexelSize(), Texel);
    EXPECT_LE(first.TexelsWide(), MapSize);
    EXPECT_LE(first.TexelsHigh(), MapSize);
    EXPECT_LT(first.Size().x * 1.2f, first.Size().y) << first.Size().x << " x " << first.Size().y;
    // The texels drawn: well under the whole map's.
    EXPECT_LT(first.TexelsWide() * first.TexelsHigh(), MapSize * MapSize * 8 / 10)
        << first.TexelsWide() << " x " << first.TexelsHigh();

    camera->Transform().SetPosition(camera->Transform().Position() + Vector3(3.37f, 0.0f, 1.91f));
    const ShadowVolume moved = Fitted();
    ASSERT_FLOAT_EQ(moved.TexelSize(), first.TexelSize());
    ASSERT_EQ(moved.LightView(), first.LightView());
    // The map's lower-left corner, in the light's frame, is a whole number of texels from before.
    const auto corner = [](const ShadowVolume& v) {
        return Vector2(v.LightView() * glm::inverse(v.LightViewProjection()) * glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f));
    };
    const Vector2 shift = (corner(moved) - corner(first)) / first.TexelSize();
    EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f);
    EXPECT_GT(glm::length(shift), 10.0f);

    // Half the texel size would need more than the map has: texels grow to fit the region.
    ShadowVolume fine;
    fine.Fit(WorldToClip(), camera->Transform().Position(), camera->FarClipPlane(), Distance, Low, High, light,
        Texel * 0.25f, MapSize);
    EXPECT_GT(fine.TexelSize(), Texel * 0.25f);
    EXPECT_EQ(std::max(fine.TexelsWide(), fine.TexelsHigh()), MapSize);
    EXPECT_GE(fine.Size().y, first.Size().y - 2.0f * ShadowVolume::SizeStep);
}

// Fitted again each frame, the volume keeps its box, bit for bit, while the view moves within the
// margin or turns less than most of a step, and the kept box still holds everything that can
// receive a shadow; moving further, or a caster nearer the light than the box reaches, fits anew.
TEST_F(ShadowVolumeTest, KeepsItsBoxWhileTheViewStaysWithinItsMargin)
{
    ShadowVolume volume;
    const auto fit = [&] {
        volume.Fit(WorldToClip(), camera->Transform().Position(), camera->FarClipPlane(), Distance, Low, High, light,
            Texel, MapSize);
        volume.Catches({ { 0.0f, 1.0f, 10.0f }, Vector3(1.0f) });
        return volume.LightViewProjection();
    };
    const glm::mat4 first = fit();
    EXPECT_EQ(fit(), first);

    const Vector3 start = camera->Transform().Position();
    for (const Vector3& step : { Vector3(1.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 1.5f), Vector3(0.0f, 0.0f, -2.0f) }) {
        camera->Transform().SetPosition(start + step);
        const glm::mat4 kept = fit();
        EXPECT_EQ(kept, first) << "moved " << step.x << "," << step.z;
        for (const Vector3& p : Receivers())
            ASSERT_TRUE(InClip(kept, p)) << p.x << "," << p.y << "," << p.z;
    }
    camera->Transform().SetPosition(start + Vector3(10.0f, 0.0f, 0.0f));
    const glm::mat4 moved = fit();
    EXPECT_NE(moved, first);
    for (const Vector3& p : Receivers())
        ASSERT_TRUE(InClip(moved, p)) << p.x << "," << p.y << "," << p.z;

    // A third of a turn step keeps the frame; a whole one turns it.
    camera->Transform().SetRotation(Math::Euler(55.0f, ShadowVolume::TurnStep / 3.0f, 0.0f));
    EXPECT_EQ(fit(), moved);
    camera->Transform().SetRotation(Math::Euler(55.0f, ShadowVolume::TurnStep, 0.0f));
    EXPECT_NE(fit(), moved);

    // A caster high up towards the light widens the light's range once, with room to spare.
    volume.Fit(WorldToClip(), camera->Transform().Position(), camera->FarClipPlane(), Distance, Low, High, light, Texel,
        MapSize);
    const Bounds high { Vector3(10.0f, 30.0f, 10.0f), Vector3(1.0f) };
    ASSERT_TRUE(volume.Catches(high));
    const glm::mat4 reaching = volume.LightViewProjection();
    EXPECT_TRUE(InClip(reaching, high.center + Vector3(0.0f, 1.0f, 0.0f)));
    volume.Fit(WorldToClip(), camera->Transform().Position(), camera->FarClipPlane(), Distance, Low, High, light, Texel,
        MapSize);
    volume.Catches({ Vector3(10.0f, 31.0f, 10.0f), Vector3(1.0f) });
    EXPECT_EQ(volume.LightViewProjection(), reaching);
}

TEST_F(ShadowVolumeTest, NothingToReceiveCatchesNothing)
{
    ShadowVolume volume;
    // No visible mesh: the band is empty.
    volume.Fit(WorldToClip(), camera->Transform().Position(), camera->FarClipPlane(), Distance, 1.0f, -1.0f, light,
        Texel, MapSize);
    EXPECT_TRUE(volume.IsEmpty());
    EXPECT_FALSE(volume.Catches({ { 0.0f, 1.0f, 10.0f }, Vector3(1.0f) }));
    // A band far above the view's reach within the distance.
    volume.Fit(WorldToClip(), camera->Transform().Position(), camera->FarClipPlane(), Distance, 500.0f, 600.0f, light,
        Texel, MapSize);
    EXPECT_TRUE(volume.IsEmpty());
}

} // namespace
} // namespace Kiln
