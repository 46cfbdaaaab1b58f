// The shipped city's price tags stand at their districts' hedges. Driven by the joystick down the
// avenue beside a district for sale, the car meets its hedge's volume: each tag that comes up
// stands nearer its own hedge than the car and off the car's body.
#include "character/CameraManager.h"
#include "city/layout/CityLayoutLoader.h"
#include "city/models/PurchasableDistrictBuilder.h"
#include "districts/PurchasableDistrict.h"
#include "render/Camera.h"
#include "shell/MyButton.h"
#include "support/ShippedCityPlay.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv::Wardhopper {
namespace {

using PriceTagsInTheCityTest = Testing::ShippedCityPlay;

TEST_F(PriceTagsInTheCityTest, TagsTheCarBringsUpStandAtTheirHedgesOffTheCar)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    GetIn();
    const CityLayout layout = LoadCityLayout(Testing::ShippedCityPath());
    std::vector<const LayoutDistrict*> sold;
    for (const LayoutDistrict& d : layout.districts)
        if (d.locked)
            sold.push_back(&d);
    ASSERT_EQ(sold.size(), city->purchasableDistricts.size());

    // Down the avenue's right-hand lane, between the two districts that face each other there.
    SteerTo(*car, { 1.5f, 0.0f, -4.0f }, 2.0f, 10.0f);
    SteerTo(*car, { 1.9f, 0.0f, -29.25f }, 1.0f, 20.0f);
    Idle(0.6f); // the tags' pop
    const Kiln::Camera& camera = *city->cameraRig->Camera();
    const Kiln::Vector3 carAt = car->Transform().Position();
    const Kiln::Vector3 carOnScreen = camera.WorldToScreenPoint(carAt + Kiln::Vector3 { 0.0f, 1.0f, 0.0f });
    // The car's body on screen: the box round its 2.4 x 5 m footprint, 2 m high.
    Kiln::ScreenRect body { { carOnScreen.x, carOnScreen.y }, { carOnScreen.x, carOnScreen.y } };
    for (const float right : { -1.2f, 1.2f })
        for (const float ahead : { -2.5f, 2.5f })
            for (const float up : { 0.0f, 2.0f }) {
                const Kiln::Vector3 p = camera.WorldToScreenPoint(carAt + car->Transform().Right() * right
                    + car->Transform().Forward() * ahead + Kiln::Vector3 { 0.0f, up, 0.0f });
                body.min = glm::min(body.min, Kiln::Vector2 { p.x, p.y });
                body.max = glm::max(body.max, Kiln::Vector2 { p.x, p.y });
            }

    int shown = 0;
    for (std::size_t i = 0; i < sold.size(); ++i) {
        const PurchasableDistrictParts& lock = city->purchasableDistricts[i];
        if (!lock.district->ButtonIsShown())
            continue;
        SCOPED_TRACE(sold[i]->name);
        const LayoutBox& hedge = sold[i]->purchase.hedges.front();
        const bool alongZ = hedge.size.z >= hedge.size.x;
        // The hedge's top beside the car.
        const Kiln::Vector3 hedgeTop = camera.WorldToScreenPoint(alongZ
                ? Kiln::Vector3 { hedge.center.x, hedge.size.y,
                    std::clamp(carAt.z, hedge.center.z - hedge.size.z * 0.5f, hedge.center.z + hedge.size.z * 0.5f) }
                : Kiln::Vector3 {
                    std::clamp(carAt.x, hedge.center.x - hedge.size.x * 0.5f, hedge.center.x + hedge.size.x * 0.5f),
                    hedge.size.y, hedge.center.z });
        const Kiln::UiRect& tag = *lock.button->Object().GetComponent<Kiln::UiRect>();
        const Kiln::Vector2 at = tag.ScreenPosition();
        const float toCar = std::hypot(at.x - carOnScreen.x, at.y - carOnScreen.y);
        const float toHedge = std::hypot(at.x - hedgeTop.x, at.y - hedgeTop.y);
        EXPECT_LT(toHedge, toCar) << "the tag stands nearer its hedge than the car";
        const Kiln::ScreenRect drawn = tag.ScreenRectangle();
        const bool overCar = drawn.min.x < body.max.x && body.min.x < drawn.max.x && drawn.min.y < body.max.y
            && body.min.y < drawn.max.y;
        EXPECT_FALSE(overCar) << "the tag lies over the car: tag " << drawn.min.x << ".." << drawn.max.x << " x "
                              << drawn.min.y << ".." << drawn.max.y << ", car " << body.min.x << ".." << body.max.x
                              << " x " << body.min.y << ".." << body.max.y;
        ++shown;
    }
    EXPECT_GT(shown, 0) << "the car met no hedge on the way; car at " << carAt.x << ", " << carAt.z;
}

} // namespace
} // namespace Orv::Wardhopper
