// Rotations as the game reads them: degrees, z then x then y, left-handed (a positive turn about y
// takes +z toward +x), and "look along" with world up.
#include "math/Math.h"

#include <gtest/gtest.h>

namespace Kiln {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    if (glm::length(a - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(Math, EulerTurnsEachAxisTheWayTheWorldIsHanded)
{
    struct Case {
        Vector3 degrees;
        Vector3 of;
        Vector3 becomes;
    };
    const Case cases[] = {
        { { 0, 90, 0 }, Math::Forward, Math::Right }, // turning right about y
        { { 0, 90, 0 }, Math::Right, -Math::Forward },
        { { 90, 0, 0 }, Math::Forward, -Math::Up }, // pitching down about x
        { { 90, 0, 0 }, Math::Up, Math::Forward },
        { { 0, 0, 90 }, Math::Right, Math::Up }, // rolling about z
        { { 0, 0, 0 }, { 0.3f, -2.0f, 5.0f }, { 0.3f, -2.0f, 5.0f } },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Math::Euler(c.degrees) * c.of, c.becomes))
            << "Euler(" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")";
}

TEST(Math, EulerAppliesZThenXThenY)
{
    const Vector3 degrees { 30.0f, 50.0f, 70.0f };
    const Quaternion byHand = Math::AngleAxis(degrees.y, Math::Up) * Math::AngleAxis(degrees.x, Math::Right)
        * Math::AngleAxis(degrees.z, Math::Forward);
    const Vector3 probe { 0.2f, 0.7f, -0.4f };
    EXPECT_TRUE(Near(Math::Euler(degrees) * probe, byHand * probe));
    // The other order gives another rotation, so the check above can tell them apart.
    const Quaternion otherOrder = Math::AngleAxis(degrees.z, Math::Forward) * Math::AngleAxis(degrees.x, Math::Right)
        * Math::AngleAxis(degrees.y, Math::Up);
    EXPECT_FALSE(Near(otherOrder * probe, byHand * probe));
}

TEST(Math, LookRotationFacesTheDirectionWithWorldUpAsUp)
{
    // Level and slanted directions keep up above the horizon; straight up or down there is no
    // horizon, and the right axis stays where it was.
    struct Case {
        Vector3 direction;
        bool vertical;
    };
    const Case cases[] = {
        { { 1, 0, 0 }, false },
        { { 0, 0, -1 }, false },
        { { 1, 0, 1 }, false },
        { { 0.3f, 0.5f, -2 }, false },
        { { 0, -1, 0 }, true },
        { { 0, 4, 0 }, true },
    };
    for (const Case& c : cases) {
        const Vector3 d = c.direction;
        const Quaternion q = Math::LookRotation(d);
        EXPECT_TRUE(Near(q * Math::Forward, glm::normalize(d))) << d.x << "," << d.y << "," << d.z;
        if (c.vertical)
            EXPECT_TRUE(Near(q * Math::Right, Math::Right)) << d.y;
        else
            EXPECT_GT((q * Math::Up).y, 0.0f) << d.x << "," << d.y << "," << d.z;
    }
    // Nothing to look along: no turn, and no NaNs.
    EXPECT_EQ(Math::LookRotation({ 0, 0, 0 }), Math::Identity());
    EXPECT_EQ(Math::LookRotation({ NAN, 0, 1 }), Math::Identity());
}

} // namespace
} // namespace Kiln
