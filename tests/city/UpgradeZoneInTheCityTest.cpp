// The shipped city's upgrade zone is a place the paramedic walks to on purpose: driving the
// streets round it at full stick never opens the panel, and walking onto the pad does.
#include "support/ShippedCityPlay.h"

namespace Orv::Wardhopper {
namespace {

class UpgradeZoneInTheCityTest : public Testing::ShippedCityPlay {
protected:
    Kiln::Vector3 Pad() const
    {
        const LayoutBox& zone = engine.Scenes().FindObjectOfType<CityAssets>()->Layout().upgradeZone;
        return { zone.center.x, 0.0f, zone.center.z };
    }
};

TEST_F(UpgradeZoneInTheCityTest, DrivingTheStreetsPastItOpensNothing)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    GetIn();
    // Along the cross street past the zone to the ring and back, then round the junction the
    // zone stands at, down the avenue and up to the hospital, as fast as the car goes.
    const Kiln::Vector3 way[] = { { 1.5f, 0.0f, 0.0f }, { -30.0f, 0.0f, 0.0f }, { -30.0f, 0.0f, -1.5f },
        { 0.0f, 0.0f, -1.5f }, { 0.0f, 0.0f, -20.0f }, { -1.5f, 0.0f, -20.0f }, { -1.5f, 0.0f, 14.0f } };
    for (const Kiln::Vector3& point : way)
        ASSERT_TRUE(SteerTo(*car, point, 2.0f, 20.0f)) << point.x << ", " << point.z;
    EXPECT_FALSE(panelOpened);
}

TEST_F(UpgradeZoneInTheCityTest, WalkingOntoThePadOpensThePanelAndOffItClosesIt)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(SteerTo(*paramedic, Pad(), 0.3f, 10.0f));
    Idle(0.5f);
    EXPECT_TRUE(city->upgrades.panel->ActiveInHierarchy());
    ASSERT_TRUE(SteerTo(*paramedic, Pad() + Kiln::Vector3 { 0.0f, 0.0f, -4.0f }, 0.3f, 10.0f));
    Idle(0.5f);
    EXPECT_FALSE(city->upgrades.panel->ActiveInHierarchy());
}

} // namespace
} // namespace Orv::Wardhopper
