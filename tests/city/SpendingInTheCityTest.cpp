// The shipped city sells upgrades and districts: the game scene builds the upgrade zone with its
// panel and a lock on each district the layout sells, applies what earlier runs bought, and opens
// nothing by itself at the start.
#include "character/CharacterMovement.h"
#include "city/GameScenes.h"
#include "city/layout/CityLayoutLoader.h"
#include "districts/PurchasableDistrict.h"
#include "districts/SwitchableHedge.h"
#include "economy/Hospital.h"
#include "economy/UpgradesForPlayer.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace Orv::Wardhopper {
namespace {

class SpendingInTheCityTest : public Kiln::Testing::EngineFixture {
protected:
    void Boot()
    {
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
        for (int frame = 0; frame < 600 && !engine.Scenes().FindObjectOfType<UpgradesForPlayer>(); ++frame)
            RunFrames(1);
        RunFrames(30);
    }
};

TEST_F(SpendingInTheCityTest, TheGameSceneSellsUpgradesAndTheLockedDistrictsOfTheLayout)
{
    const CityLayout layout = LoadCityLayout(Testing::ShippedCityPath());
    std::string bought;
    for (const LayoutDistrict& d : layout.districts)
        if (d.locked && bought.empty())
            bought = d.name;
    settings.SetInt(bought + "_PurchaseKey", 1);
    settings.SetInt("CharacterSpeedLevel", 2);
    Boot();

    UpgradesForPlayer* upgrades = engine.Scenes().FindObjectOfType<UpgradesForPlayer>();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(upgrades->UpgradableObject(), nullptr) << "no carrier starts in the upgrade zone";
    auto* movement = engine.Scenes().FindObjectOfType<CharacterMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_FLOAT_EQ(movement->Speed(), layout.tuning.paramedicSpeed + 2 * 0.5f);
    // The economy the layout sets: the upgrades' top level and prices, the hospital's levels.
    EXPECT_EQ(upgrades->MaxCharacteristicLevel(), layout.tuning.upgradeMaxLevel);
    EXPECT_EQ(upgrades->BaseUpgradeCost(), layout.tuning.upgradeBasePrice);
    EXPECT_EQ(upgrades->AdditionalCostPerLevel(), layout.tuning.upgradePriceStep);
    const Hospital* hospital = engine.Scenes().FindObjectOfType<Hospital>();
    ASSERT_NE(hospital, nullptr);
    EXPECT_EQ(hospital->MaxHospitalLevel(), layout.tuning.hospitalMaxLevel);
    EXPECT_EQ(hospital->PatientsAmountForLevelUp(), layout.tuning.hospitalPatientsPerLevel);
    EXPECT_EQ(hospital->RequairedPatientAmount(), layout.tuning.hospitalPatientsPerLevel);

    std::map<std::string, PurchasableDistrict*> locks;
    for (PurchasableDistrict* lock : engine.Scenes().FindObjectsOfType<PurchasableDistrict>())
        locks[lock->Object().Name()] = lock;
    for (const LayoutDistrict& d : layout.districts) {
        SCOPED_TRACE(d.name);
        ASSERT_EQ(locks.count(d.name), d.locked ? 1u : 0u);
        if (!d.locked)
            continue;
        PurchasableDistrict* lock = locks[d.name];
        EXPECT_EQ(lock->DistrictPurchasedPrefsKey(), d.name + "_PurchaseKey");
        EXPECT_EQ(lock->Price(), d.purchase.price);
        EXPECT_EQ(lock->IsPurchased(), d.name == bought);
        EXPECT_EQ(lock->Hedges().size(), d.purchase.hedges.size());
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
    for (auto i = card; i != images.end(); ++i)
        for (const Kiln::GameObject* o = &(*i)->Object(); o; o = o->Parent())
            EXPECT_TRUE(o->Name() != "Markers" && o->Name() != "MoneyCounter")
                << (*i)->Object().Name() << " of " << o->Name() << " would draw on the open upgrade card";
}

} // namespace
} // namespace Orv::Wardhopper
