/*
 * Checks how a camera turns world points into screen points, and screen points back into rays.
 * Each test builds its camera through the fixture, poses it directly or through a parent, and
 * compares the projection with values worked out by hand or with a second camera. Screen x and y
 * are pixels from the bottom left, and z is depth along the camera's forward axis. The pixel size
 * lives in the engine's render world and not in the camera, so the fixture sets it before a test
 * body runs and some tests change it midway.
 */
#include "render/Camera.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <cmath>

namespace Kiln {
namespace {

// A portrait phone screen: the centre is (270, 480).
class CameraTest : public Testing::EngineFixture {
protected:
    CameraTest() { engine.Render().SetScreenSize(540, 960); }

    Camera& MakeCamera(GameObject* parent = nullptr)
    {
        GameObject& object = Make("Camera", parent);
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointStraightAheadLandsInTheCentre)
{
    Camera& camera = MakeCamera();
    camera.Transform().SetPosition({ 3.0f, 2.0f, -5.0f });
    const Vector3 screen = camera.WorldToScreenPoint({ 3.0f, 2.0f, 5.0f });
    EXPECT_NEAR(screen.x, 270.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 480.0f, 1e-3f);
    // Camera and point share x and y, so only depth is left: 5 - (-5) = 10.
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, OriginIsBottomLeftAndAxesKeepTheirSides)
{
    Camera& camera = MakeCamera();
    struct Case {
        Vector3 world;
        bool right, above;
    };
    // At depth 10 the 60 degree view reaches 5.77 up and 3.25 across, so these points stay on
    // screen, about 83 pixels from the centre on each axis: x is near 187 or 353, y near 397 or
    // 563.
    const Case cases[] = {
        { { -1.0f, -1.0f, 10.0f }, false, false },
        { { 1.0f, -1.0f, 10.0f }, true, false },
        { { -1.0f, 1.0f, 10.0f }, false, true },
        { { 1.0f, 1.0f, 10.0f }, true, true },
    };
    for (const Case& c : cases) {
        const Vector3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_EQ(s.x > 270.0f, c.right) << c.world.x << "," << c.world.y;
        EXPECT_EQ(s.y > 480.0f, c.above) << c.world.x << "," << c.world.y;
    }
}

TEST_F(CameraTest, EdgesOfTheFieldOfViewMeetTheScreenEdges)
{
    Camera& camera = MakeCamera();
    camera.SetFieldOfView(90.0f);
    // tan(45 deg) = 1: at depth 10 the top edge is 10 up, the right edge 10 * aspect across.
    const float aspect = 540.0f / 960.0f;
    // This also pins the field of view as the vertical one: y = 480 + 480 * 10 / 10 = 960. Were it
    // the horizontal angle, the point would land at 480 + 270 = 750.
    const Vector3 top = camera.WorldToScreenPoint({ 0.0f, 10.0f, 10.0f });
    const Vector3 right = camera.WorldToScreenPoint({ 10.0f * aspect, 0.0f, 10.0f });
    EXPECT_NEAR(top.y, 960.0f, 1e-2f);
    EXPECT_NEAR(right.x, 540.0f, 1e-2f);
}

TEST_F(CameraTest, DepthIsDistanceAlongForwardAndNegativeBehind)
{
    Camera& camera = MakeCamera();
    camera.Transform().SetPosition({ 0.0f, 10.0f, 0.0f });
    // Tilted down 90 degrees: forward is -y, so depth is height above the point.
    camera.Transform().SetRotation(Math::Euler(90.0f, 0.0f, 0.0f));
    // The sideways offsets 4 and -3 must not count: the straight-line distance would be 11.18, the
    // depth is 10.
    EXPECT_NEAR(camera.WorldToScreenPoint({ 4.0f, 0.0f, -3.0f }).z, 10.0f, 1e-4f);
    EXPECT_NEAR(camera.WorldToScreenPoint({ 0.0f, 15.0f, 0.0f }).z, -5.0f, 1e-4f);
    // Turned to face +x: a point at +x is ahead, one at -x behind.
    camera.Transform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_NEAR(camera.WorldToScreenPoint({ 7.0f, 10.0f, 0.0f }).z, 7.0f, 1e-4f);
    EXPECT_NEAR(camera.WorldToScreenPoint({ -2.0f, 10.0f, 0.0f }).z, -2.0f, 1e-4f);
}

TEST_F(CameraTest, TurnedCameraSeesItsRightOnTheRight)
{
    // Facing +x, the camera's right is -z; a point there must land right of centre.
    Camera& camera = MakeCamera();
    camera.Transform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_GT(camera.WorldToScreenPoint({ 10.0f, 0.0f, -2.0f }).x, 270.0f);
    EXPECT_LT(camera.WorldToScreenPoint({ 10.0f, 0.0f, 2.0f }).x, 270.0f);
}

TEST_F(CameraTest, ParentedCameraFollowsItsParent)
{
    GameObject& rig = Make("Rig");
    Camera& camera = MakeCamera(&rig);
    camera.Transform().SetLocalPosition({ 0.0f, 0.0f, -10.0f });
    rig.Transform().SetPosition({ 20.0f, 0.0f, 0.0f });
    // The camera now stands at (20, 0, -10), ten units behind the rig's origin, which is the point
    // projected.
    Vector3 s = camera.WorldToScreenPoint({ 20.0f, 0.0f, 0.0f });
    EXPECT_NEAR(s.x, 270.0f, 1e-3f);
    EXPECT_NEAR(s.y, 480.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);

    // The parent turns to face -x: the camera swings round behind it and looks along -x.
    rig.Transform().SetRotation(Math::Euler(0.0f, -90.0f, 0.0f));
    // The local offset of -10 along z has turned into +10 along x, so the camera is at (30, 0, 0)
    // and the point is 30 - 15 = 15 ahead.
    s = camera.WorldToScreenPoint({ 15.0f, 0.0f, 0.0f });
    EXPECT_NEAR(s.x, 270.0f, 1e-3f);
    EXPECT_NEAR(s.z, 15.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenSizeComesFromTheRenderWorld)
{
    Camera& camera = MakeCamera();
    EXPECT_EQ(camera.ScreenWidth(), 540);
    EXPECT_EQ(camera.ScreenHeight(), 960);
    // Nothing is set on the camera itself: it must pick up the new size, which moves the centre to
    // (540, 960).
    engine.Render().SetScreenSize(1080, 1920);
    EXPECT_EQ(camera.ScreenWidth(), 1080);
    const Vector3 s = camera.WorldToScreenPoint({ 0.0f, 0.0f, 3.0f });
    EXPECT_NEAR(s.x, 540.0f, 1e-3f);
    EXPECT_NEAR(s.y, 960.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenPointToRayRoundTrips)
{
    Camera& camera = MakeCamera();
    camera.Transform().SetPosition({ 1.0f, 8.0f, -6.0f });
    camera.Transform().SetRotation(Math::Euler(35.0f, 20.0f, 0.0f));
    const Vector3 world { 3.0f, 0.5f, 4.0f };
    const Vector3 s = camera.WorldToScreenPoint(world);
    const Ray ray = camera.ScreenPointToRay({ s.x, s.y });
    const Vector3 toPoint = glm::normalize(world - camera.Transform().Position());
    // The dot product is 1 for unit vectors pointing the same way; the tolerance allows about a
    // quarter of a degree. Depth is not passed back, so only the direction can be compared.
    EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.0f, 1e-5f);
}

TEST_F(CameraTest, BadClipAndFieldValuesAreRefused)
{
    Camera& camera = MakeCamera();
    camera.SetNearClipPlane(-1.0f);
    camera.SetFarClipPlane(0.0f);
    camera.SetFieldOfView(NAN);
    EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
    // A finite angle that is too wide is limited, not refused: at 180 degrees the tangent of the
    // half angle has no finite value.
    camera.SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 179.0f);
}

// The view and projection are kept between projections: after each change the camera must
// project exactly as a camera made afresh with the same pose and settings does.
TEST_F(CameraTest, ProjectionFollowsTheRigTheLensAndTheScreenChangedBetweenReads)
{
    GameObject& rig = Make("Rig");
    Camera& camera = MakeCamera(&rig);
    camera.Transform().SetLocalPosition({ 0.0f, 2.0f, -4.0f });
    const Vector3 point { 1.0f, 0.5f, 3.0f };
    // The fresh camera has no parent and takes the world pose, so it holds nothing computed before
    // the change. Because the pose is copied from the camera under test, a wrong world pose would
    // show in both; the parented camera test checks that against fixed numbers.
    const auto expectAsFresh = [&](const char* after) {
        Camera& fresh = MakeCamera();
        fresh.Transform().SetPosition(camera.Transform().Position());
        fresh.Transform().SetRotation(camera.Transform().Rotation());
        fresh.SetFieldOfView(camera.FieldOfView());
        fresh.SetNearClipPlane(camera.NearClipPlane());
        fresh.SetFarClipPlane(camera.FarClipPlane());
        const Vector3 got = camera.WorldToScreenPoint(point);
        const Vector3 want = fresh.WorldToScreenPoint(point);
        EXPECT_NEAR(got.x, want.x, 1e-3f) << after;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << after;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << after;
        fresh.Object().SetActive(false);
    };
    // Projecting once before any change gives the camera a view and projection to keep, so the
    // steps below can catch stale ones.
    expectAsFresh("start");
    // Only the parent moves; the camera's own local pose stays the same, yet its view must change.
    rig.Transform().SetLocalPosition({ 5.0f, 0.0f, 0.0f });
    expectAsFresh("rig moved");
    rig.Transform().SetLocalRotation(Math::Euler(0.0f, 30.0f, 0.0f));
    expectAsFresh("rig turned");
    camera.SetFieldOfView(40.0f);
    expectAsFresh("field of view");
    camera.SetNearClipPlane(1.0f);
    camera.SetFarClipPlane(50.0f);
    expectAsFresh("planes");
    // The aspect goes from 0.5625 to 1.78 through the render world, with no call on the camera.
    engine.Render().SetScreenSize(960, 540);
    expectAsFresh("screen turned to landscape");
}

} // namespace
} // namespace Kiln
