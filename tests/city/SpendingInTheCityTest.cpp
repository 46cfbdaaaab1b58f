// The shipped city sells upgrades and districts: the game scene builds the upgrade zone with its
// panel and a lock on each district the layout sells, applies what earlier runs bought, and opens
// nothing by itself at the start.
#include "character/CameraManager.h"
#include "character/CharacterMovement.h"
#include "city/CityAssets.h"
#include "city/models/ParamedicBuilder.h"
#include "city/models/PurchasableDistrictBuilder.h"
#include "render/Camera.h"
#include "shell/MyButton.h"
#include "support/Walker.h"
#include "ui/UiRect.h"
#include "city/GameScenes.h"
#include "city/layout/CityLayoutLoader.h"
#include "districts/PurchasableDistrict.h"
#include "districts/SwitchableHedge.h"
#include "economy/Hospital.h"
#include "feedback/DistrictOpening.h"
#include "support/TouchScript.h"
#include "ui/TextLabel.h"
#include "economy/UpgradesForPlayer.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace Orv::Wardhopper {
namespace {

// Drives the real game scene with a test walker and scripted touches, and compares what the scene
// built with the layout file it was built from. Stored settings stand in for earlier runs, so a
// test writes them before Boot, which loads the scenes and waits for the shop to exist.
// WalkToHedge then brings the paramedic to a locked district's hedge, which is what makes the
// price button appear, and WalkBackToTheStreet retraces the way so the next walk starts from a
// street. The two share the walker, the route and the hedge's direction through the fixture's
// fields.
class SpendingInTheCityTest : public Kiln::Testing::EngineFixture {
protected:
    void Boot()
    {
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
        // Loading takes an unknown number of frames, so the upgrade zone's component serves as the
        // sign that the game scene is up. The cap of 600 frames keeps a scene that never arrives
        // from hanging the test.
        for (int frame = 0; frame < 600 && !engine.Scenes().FindObjectOfType<UpgradesForPlayer>(); ++frame)
            RunFrames(1);
        RunFrames(30);
    }

    // Walks the paramedic along the streets and across to the street side of the district's first
    // hedge, inside its volume. Returns where it stands.
    Kiln::Vector3 WalkToHedge(const CityParts& city, const LayoutDistrict& d, const CityLayout& layout)
    {
        // One walker is added on the first call and reused for every later hedge. The paramedic's
        // object holds the component; this is only a pointer to it.
        if (!walker) {
            walker = &city.paramedic.root->AddComponent<Kiln::Testing::Walker>();
            walker->speed = 5.0f;
        }
        const LayoutBox& hedge = d.purchase.hedges.front();
        // The longer ground side gives the hedge's direction: a size of 0.8 by 6 in x and z runs
        // along z, and a square one counts as along z too.
        alongZ = hedge.size.z >= hedge.size.x;
        const Kiln::Vector3 middle = d.spawnPoints.front();
        // The first spawn point stands for the district's middle, and the walker must stop on the
        // opposite side of the hedge from it. With the middle at x 10 and the hedge at x 4 this
        // gives -1, the side of smaller x.
        const float away = alongZ ? (middle.x > hedge.center.x ? -1.0f : 1.0f) : (middle.z > hedge.center.z ? -1.0f : 1.0f);
        // Half the hedge's thickness plus one unit, measured from its centre line: a hedge 0.8
        // thick is approached to 1.4 from its centre, so the walker stops short of the hedge
        // itself.
        const float out = (alongZ ? hedge.size.x : hedge.size.z) * 0.5f + 1.0f;
        const Kiln::Vector3 stand = alongZ ? Kiln::Vector3 { hedge.center.x + away * out, 0.0f, hedge.center.z }
                                           : Kiln::Vector3 { hedge.center.x, 0.0f, hedge.center.z + away * out };
        const Kiln::Vector3 from = city.paramedic.root->Transform().Position();
        route.clear();
        if (alongZ) {
            // A hedge along z faces the avenue: along it to the hedge's row, then across.
            route.push_back({ from.x, 0.0f, stand.z });
        } else {
            // A hedge along x faces a ring road: by the cross street nearest the paramedic and
            // the ring on the district's side, round to the hedge's ring, then across to it.
            const LayoutRoad* cross = nullptr;
            const LayoutRoad* side = nullptr;
            const LayoutRoad* ring = nullptr;
            // A road's size is flat, its y being the extent along z, so a larger x means a road
            // running along x. Those compete for two places, nearest to the paramedic and nearest
            // to the hedge, and one road may win both. The remaining roads compete for the side.
            // The layout must have a road for each of the three, since the route below reads them
            // all.
            for (const LayoutRoad& road : layout.roads) {
                if (road.size.x > road.size.y) {
                    if (!cross || std::abs(road.center.z - from.z) < std::abs(cross->center.z - from.z))
                        cross = &road;
                    if (!ring || std::abs(road.center.z - stand.z) < std::abs(ring->center.z - stand.z))
                        ring = &road;
                } else if (!side || std::abs(road.center.x - stand.x) < std::abs(side->center.x - stand.x)) {
                    // Roads within one unit of x 0 are passed over, so the middle avenue is never
                    // taken as the side road, even when it lies nearest to the hedge.
                    if (std::abs(road.center.x) > 1.0f)
                        side = &road;
                }
            }
            // Each leg changes only x or z, which keeps the walker on the roads. From (-1.5, 0)
            // with the cross street at z 4, the side road at x 20, the ring at z 30 and the hedge
            // at x 12, the points are (-1.5, 4), (20, 4), (20, 30) and (12, 30).
            route.push_back({ from.x, 0.0f, cross->center.z });
            route.push_back({ side->center.x, 0.0f, cross->center.z });
            route.push_back({ side->center.x, 0.0f, ring->center.z });
            route.push_back({ stand.x, 0.0f, ring->center.z });
        }
        for (const Kiln::Vector3& point : route) {
            walker->WalkTo(point);
            for (int i = 0; i < 1200 && !walker->Arrived(); ++i)
                RunFrames(1);
        }
        // The last step is kept out of the route, so walking the route backwards begins by leaving
        // the hedge for the street.
        walker->WalkTo(stand);
        for (int i = 0; i < 600 && !walker->Arrived(); ++i)
            RunFrames(1);
        // Time for the lock to notice the carrier and show its button, which the callers check
        // right after this returns.
        RunSeconds(0.6f);
        return stand;
    }

    // Ends at the route's first point, not where the walk began: still at the old x, but at the z
    // of the first turn. The next WalkToHedge plans from there.
    void WalkBackToTheStreet()
    {
        for (auto point = route.rbegin(); point != route.rend(); ++point) {
            walker->WalkTo(*point);
            for (int i = 0; i < 1200 && !walker->Arrived(); ++i)
                RunFrames(1);
        }
    }

    Kiln::Testing::Walker* walker = nullptr;
    // The turning points of the last walk in walking order, without the final stand; cleared by
    // each WalkToHedge.
    std::vector<Kiln::Vector3> route;
    bool alongZ = true; // the last hedge walked to runs along z
};

TEST_F(SpendingInTheCityTest, TheGameSceneSellsUpgradesAndTheLockedDistrictsOfTheLayout)
{
    const CityLayout layout = LoadCityLayout(Testing::ShippedCityPath());
    std::string bought;
    for (const LayoutDistrict& d : layout.districts)
        if (d.locked && bought.empty())
            bought = d.name;
    // Both values must be stored before Boot, because the scene applies them while it starts. The
    // first locked district is the bought one, which leaves the other locked ones to show the
    // unbought state.
    settings.SetInt(bought + "_PurchaseKey", 1);
    settings.SetInt("CharacterSpeedLevel", 2);
    Boot();

    UpgradesForPlayer* upgrades = engine.Scenes().FindObjectOfType<UpgradesForPlayer>();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(upgrades->UpgradableObject(), nullptr) << "no carrier starts in the upgrade zone";
    auto* movement = engine.Scenes().FindObjectOfType<CharacterMovement>();
    ASSERT_NE(movement, nullptr);
    // Each bought level adds 0.5, so two levels on a base speed of 4 would give 5.
    EXPECT_FLOAT_EQ(movement->Speed(), layout.tuning.paramedicSpeed + 2 * 0.5f);
    // The economy the layout sets: the upgrades' top level and prices, the hospital's levels.
    EXPECT_EQ(upgrades->MaxCharacteristicLevel(), layout.tuning.upgradeMaxLevel);
    EXPECT_EQ(upgrades->BaseUpgradeCost(), layout.tuning.upgradeBasePrice);
    EXPECT_EQ(upgrades->AdditionalCostPerLevel(), layout.tuning.upgradePriceStep);
    const Hospital* hospital = engine.Scenes().FindObjectOfType<Hospital>();
    ASSERT_NE(hospital, nullptr);
    EXPECT_EQ(hospital->MaxHospitalLevel(), layout.tuning.hospitalMaxLevel);
    EXPECT_EQ(hospital->PatientsAmountForLevelUp(), layout.tuning.hospitalPatientsPerLevel);
    // Nobody has been delivered yet, so the amount still needed is that of one whole level.
    EXPECT_EQ(hospital->RequairedPatientAmount(), layout.tuning.hospitalPatientsPerLevel);

    // Locks are matched to the layout by object name rather than by order.
    std::map<std::string, PurchasableDistrict*> locks;
    for (PurchasableDistrict* lock : engine.Scenes().FindObjectsOfType<PurchasableDistrict>())
        locks[lock->Object().Name()] = lock;
    for (const LayoutDistrict& d : layout.districts) {
        SCOPED_TRACE(d.name);
        // The layout's locked flag says that a district is for sale, not that it is still closed,
        // so the bought one must have its lock object as well.
        ASSERT_EQ(locks.count(d.name), d.locked ? 1u : 0u);
        if (!d.locked)
            continue;
        PurchasableDistrict* lock = locks[d.name];
        EXPECT_EQ(lock->DistrictPurchasedPrefsKey(), d.name + "_PurchaseKey");
        EXPECT_EQ(lock->Price(), d.purchase.price);
        EXPECT_EQ(lock->IsPurchased(), d.name == bought);
        EXPECT_EQ(lock->Hedges().size(), d.purchase.hedges.size());
        // A purchase switches the hedges off, so they stand only around districts not yet bought.
        for (SwitchableHedge* hedge : lock->Hedges())
            EXPECT_EQ(hedge->Object().ActiveSelf(), d.name != bought);
        EXPECT_FALSE(lock->ButtonIsShown()) << "no carrier starts at a hedge";
    }
}

TEST_F(SpendingInTheCityTest, TheUpgradeCardIsDrawnOverTheMarkersAndTheCounters)
{
    Boot();
    Kiln::Canvas* screen = nullptr;
    for (Kiln::Canvas* canvas : engine.Scenes().FindObjectsOfType<Kiln::Canvas>(true))
        if (canvas->Object().Name() == "Play screen")
            screen = canvas;
    ASSERT_NE(screen, nullptr);
    // The play screen draws depth first in hierarchy order: what comes later is drawn on top.
    const std::vector<Kiln::Image*> images = screen->Object().GetComponentsInChildren<Kiln::Image>(true);
    const auto card = std::find_if(
        images.begin(), images.end(), [](Kiln::Image* i) { return i->Object().Name() == "Upgrade card"; });
    ASSERT_NE(card, images.end());
    // Checks the card and every image after it in drawing order. Each one's parents are climbed to
    // the root, because an image belongs to the markers or the counter through any ancestor, not
    // just its direct parent.
    for (auto i = card; i != images.end(); ++i)
        for (const Kiln::GameObject* o = &(*i)->Object(); o; o = o->Parent())
            EXPECT_TRUE(o->Name() != "Markers" && o->Name() != "MoneyCounter")
                << (*i)->Object().Name() << " of " << o->Name() << " would draw on the open upgrade card";
}

TEST_F(SpendingInTheCityTest, APriceButtonStandsAtItsHedgeAndNotOverTheCarrier)
{
    // With the tutorial stored as done no flight holds the camera or stops the paramedic, so the
    // camera follows the walk.
    settings.SetInt("IsTutorialComplete", 1);
    Boot();
    const CityParts& city = engine.Scenes().FindObjectOfType<CityAssets>()->City();
    const CityLayout layout = LoadCityLayout(Testing::ShippedCityPath());
    const Kiln::Camera& camera = *city.cameraRig->Camera();
    // Counts locked districts only, since the city's list of locks has no entry for the open ones.
    // The pairing rests on both lists keeping the layout's order.
    std::size_t lockIndex = 0;
    for (const LayoutDistrict& d : layout.districts) {
        if (!d.locked)
            continue;
        SCOPED_TRACE(d.name);
        const PurchasableDistrictParts& lock = city.purchasableDistricts.at(lockIndex++);
        const LayoutBox& hedge = d.purchase.hedges.front();
        const Kiln::Vector3 stand = WalkToHedge(city, d, layout);
        ASSERT_TRUE(lock.district->ButtonIsShown());

        const Kiln::UiRect& button = *lock.button->Object().GetComponent<Kiln::UiRect>();
        const Kiln::Vector2 at = button.ScreenPosition();
        const Kiln::Vector3 body = camera.WorldToScreenPoint(city.paramedic.root->Transform().Position() + Kiln::Vector3 { 0.0f, 1.0f, 0.0f });
        // The middle of the hedge's top edge, the stand sharing its coordinate along the hedge.
        // Like the body point, one unit above the paramedic's feet, it is compared with the button
        // in screen pixels.
        const Kiln::Vector3 hedgeTop = camera.WorldToScreenPoint(
            alongZ ? Kiln::Vector3 { hedge.center.x, hedge.size.y, stand.z } : Kiln::Vector3 { stand.x, hedge.size.y, hedge.center.z });
        const float toCarrier = glm::length(at - Kiln::Vector2 { body.x, body.y });
        const float toHedge = glm::length(at - Kiln::Vector2 { hedgeTop.x, hedgeTop.y });
        EXPECT_LT(toHedge, toCarrier) << "the price stands nearer its hedge than the paramedic";
        // Clear of the paramedic's body: more than the button's own half height away.
        EXPECT_GT(toCarrier, button.ScreenRectangle().Size().y * 0.6f);
        WalkBackToTheStreet();
    }
    // Without a locked district the loop would check nothing and still pass.
    EXPECT_GT(lockIndex, 0u);
}

TEST_F(SpendingInTheCityTest, OpeningADistrictShowsItWithItsName)
{
    settings.SetInt("IsTutorialComplete", 1);
    // The stored balance has to cover the district's price, or the tap on the button could not buy
    // it.
    settings.SetInt("DataValue MoneyDataKey", 5000);
    Boot();
    const CityParts& city = engine.Scenes().FindObjectOfType<CityAssets>()->City();
    const CityLayout layout = LoadCityLayout(Testing::ShippedCityPath());
    const LayoutDistrict* sold = nullptr;
    // The first locked district, so that it matches the front entries of the lists of locks and
    // openings used below.
    for (const LayoutDistrict& d : layout.districts)
        if (d.locked && !sold)
            sold = &d;
    ASSERT_NE(sold, nullptr);
    Kiln::Testing::TouchScript touch { engine };
    auto* window = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
    // The title window has to be shown and taking input before the tap that starts play, or the
    // tap would be lost.
    for (int i = 0; i < 600 && !(window->IsShown() && window->WindowCanvasGroup()->Interactable()); ++i)
        RunFrames(1);
    touch.Tap({ 270.0f, 300.0f });
    WalkToHedge(city, *sold, layout);
    const PurchasableDistrictParts& lock = city.purchasableDistricts.front();
    ASSERT_TRUE(lock.district->ButtonIsShown());
    RunSeconds(0.5f); // the button's pop
    touch.Tap(lock.button->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
    ASSERT_TRUE(lock.district->IsPurchased());

    DistrictOpening* opening = city.districtOpenings.openings.front();
    EXPECT_TRUE(opening->IsShowing());
    EXPECT_TRUE(city.cameraRig->IsCameraHeld());
    EXPECT_TRUE(city.paramedic.movement->StopMovement()) << "no steering while the camera is away";
    // A tenth of a second past the flight, so the checks fall while the camera rests on the
    // district.
    RunSeconds(DistrictOpening::FlyTime + 0.1f);
    // The camera looks at the district's middle, and the banner names it.
    const Kiln::Camera& camera = *city.cameraRig->Camera();
    const Kiln::Vector3 middle = sold->spawnPoints.front();
    const Kiln::Vector3 s = camera.WorldToScreenPoint({ middle.x, 0.0f, middle.z });
    // A positive z means the point is in front of the camera; without it, a point behind could
    // still give x and y within the screen.
    EXPECT_GT(s.z, 0.0f);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_LT(s.x, static_cast<float>(camera.ScreenWidth()));
    EXPECT_GT(s.y, 0.0f);
    EXPECT_LT(s.y, static_cast<float>(camera.ScreenHeight()));
    EXPECT_TRUE(city.districtOpenings.banner->ActiveInHierarchy());
    EXPECT_EQ(city.districtOpenings.title->Text(), DistrictOpening::Title(sold->name).View());

    // Together with the earlier wait this ends 0.2 seconds after the whole showing, when the
    // banner must be gone and both camera and steering given back.
    RunSeconds(DistrictOpening::LookTime + DistrictOpening::BackTime + 0.1f);
    EXPECT_FALSE(opening->IsShowing());
    EXPECT_FALSE(city.districtOpenings.banner->ActiveInHierarchy());
    EXPECT_FALSE(city.cameraRig->IsCameraHeld());
    EXPECT_FALSE(city.paramedic.movement->StopMovement());
}

TEST(DistrictOpeningWords, NameTheDistrict)
{
    // The name is put in capitals and the fixed words follow it; no scene is needed for this,
    // hence the plain test.
    EXPECT_EQ(DistrictOpening::Title("Parkside").View(), "PARKSIDE IS OPEN!");
}

} // namespace
} // namespace Orv::Wardhopper
