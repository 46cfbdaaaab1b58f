// The upgrades: the panel opens in the zone for the paramedic and for the ambulance (real trigger
// contacts), prices and greying follow the balance and the maximum, a purchase applies its step
// at once and is stored with the money it cost, and stored levels are applied at start.
#include "economy/UpgradesForPlayer.h"
#include "ambulance/Ambulance.h"
#include "ambulance/CarMovement.h"
#include "ambulance/ParkingBrake.h"
#include "character/CharacterMovement.h"
#include "city/models/AmbulanceBuilder.h"
#include "city/screens/UpgradesBuilder.h"
#include "districts/TestCity.h"
#include "economy/KillableSettingsStore.h"
#include "economy/MoneyHandler.h"
#include "patients/IUpgradable.h"
#include "shell/MyButton.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orv::Wardhopper::Testing {
namespace {

const char* const MoneyKey = "DataValue MoneyDataKey";
constexpr Kiln::Color Grey { 0.5f, 0.5f, 0.5f, 1.0f };
constexpr Kiln::Color White { 1.0f, 1.0f, 1.0f, 1.0f };
enum Row { CharacterSpeed, CharacterCapacity, AmbulanceSpeed, AmbulanceCapacity };

class UpgradesForPlayerTest : public TestCity {
protected:
    const LayoutBox Zone { { 0.0f, 1.0f, 8.0f }, { 3.0f, 2.0f, 3.0f } };
    static constexpr float CarSpeed = 14.0f;
    static constexpr float CarAcceleration = 24.0f;
    static constexpr int CarCapacity = 4;

    // Builds the paramedic at the origin, the ambulance to the east and the upgrades, with the
    // stored settings as they stand then.
    void Build()
    {
        scene->Build([&] {
            BuildBasics({ 0.0f, 0.0f, 0.0f });
            AmbulanceTuning tuning;
            tuning.maxSpeed = CarSpeed;
            tuning.acceleration = CarAcceleration;
            tuning.patientsCapacity = CarCapacity;
            car = BuildAmbulance(*scene, { 12.0f, 0.0f, 0.0f }, Kiln::Math::Identity(), {}, tuning);
            stacker->SetAmbulance(car.ambulance);
            UpgradesLinks links;
            links.characterMovement = paramedicParts.movement;
            links.carMovement = car.movement;
            links.stacker = stacker;
            links.ambulance = car.ambulance;
            parts = BuildUpgrades(*canvas, Zone, links);
        });
        // The test walks the parked car by hand, which its parking brake would undo.
        car.brake->SetEnabled(false);
        carWalker = &car.root->AddComponent<Walker>();
        carWalker->speed = 6.0f;
        upgrades = parts.upgrades;
        upgrades->OnUpgradesWindowOpen.Subscribe([this] { events.push_back("Open"); });
        upgrades->OnUpgradesWindowClosed.Subscribe([this] { events.push_back("Closed"); });
        upgrades->OnCharacteristicUpgraded.Subscribe([this](IUpgradable* by) {
            events.push_back(by == static_cast<IUpgradable*>(stacker) ? "Upgraded(stacker)"
                    : by == static_cast<IUpgradable*>(car.ambulance)  ? "Upgraded(ambulance)"
                                                                      : "Upgraded(none)");
        });
        upgrades->OnAmbulansCapacityGrow.Subscribe([this] { events.push_back("CapacityGrow"); });
        RunFrames(2);
    }

    void Tap(Harrowmint::MyButton* button)
    {
        touch.Tap(button->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
    }

    void WalkIn() { WalkTo(Zone.center * Kiln::Vector3 { 1.0f, 0.0f, 1.0f }); }

    bool Open(Row row) const
    {
        return parts.buttons[row]->Interactable() && parts.costTexts[row]->Color() == White
            && parts.moneyIcons[row]->Color() == White;
    }
    bool Closed(Row row) const
    {
        return !parts.buttons[row]->Interactable() && parts.costTexts[row]->Color() == Grey
            && parts.moneyIcons[row]->Color() == Grey;
    }

    AmbulanceParts car;
    UpgradesParts parts;
    UpgradesForPlayer* upgrades = nullptr;
    Walker* carWalker = nullptr;
    std::vector<std::string> events;
};

// The open panel tells each row in the words of its headings ("PARAMEDIC", "AMBULANCE"): what it
// buys over the level the upgrades write, each whole in its row and clear of the other.
TEST_F(UpgradesForPlayerTest, EachRowSaysWhatItBuysInTheHeadingsWords)
{
    Build();
    WalkIn();
    RunFrames(2);
    ASSERT_TRUE(parts.panel->ActiveSelf());
    const char* const words[] = { "SPEED", "CAPACITY", "SPEED", "CAPACITY" };
    const auto inside = [](const Kiln::ScreenRect& in, const Kiln::ScreenRect& r) {
        return r.min.x >= in.min.x && r.max.x <= in.max.x && r.min.y >= in.min.y && r.max.y <= in.max.y;
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(parts.captions[i], nullptr);
        EXPECT_EQ(parts.captions[i]->Text(), words[i]);
        EXPECT_TRUE(parts.captions[i]->Object().ActiveInHierarchy());
        const Kiln::ScreenRect row
            = parts.captions[i]->Object().Parent()->GetComponent<Kiln::UiRect>()->ScreenRectangle();
        const Kiln::ScreenRect caption = parts.captions[i]->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle();
        const Kiln::ScreenRect level = parts.levelTexts[i]->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle();
        EXPECT_TRUE(inside(row, caption));
        EXPECT_TRUE(inside(row, level));
        EXPECT_LE(level.max.y, caption.min.y) << "the level under the caption, not on it";
    }
}

TEST_F(UpgradesForPlayerTest, PanelOpensInTheZoneForTheParamedicAndForTheAmbulance)
{
    Build();
    EXPECT_FALSE(parts.panel->ActiveSelf());

    WalkIn();
    RunFrames(2);
    EXPECT_TRUE(parts.panel->ActiveSelf());
    EXPECT_EQ(upgrades->UpgradableObject(), static_cast<IUpgradable*>(stacker));
    WalkTo({ 0.0f, 0.0f, 0.0f });
    RunFrames(2);
    EXPECT_FALSE(parts.panel->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string> { "Open", "Closed" }));
    // Leaving keeps the last visitor.
    EXPECT_EQ(upgrades->UpgradableObject(), static_cast<IUpgradable*>(stacker));

    // The ambulance comes in beside the paramedic's start and stops in the zone.
    events.clear();
    carWalker->WalkTo({ 0.0f, 0.0f, 8.0f });
    for (int i = 0; i < 600 && !carWalker->Arrived(); ++i)
        RunFrames(1);
    RunFrames(2);
    ASSERT_TRUE(carWalker->Arrived());
    EXPECT_TRUE(parts.panel->ActiveSelf());
    EXPECT_EQ(upgrades->UpgradableObject(), static_cast<IUpgradable*>(car.ambulance));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Open");

    // The exit button closes it with the ambulance still inside.
    events.clear();
    Tap(parts.exitButton);
    EXPECT_FALSE(parts.panel->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string> { "Closed" }));
}

// The pad drawn on the ground is the zone: a car whose body stands beside it stays closed, even
// with the margin of its own trigger box (where the paramedic counts as at the car) over the pad.
TEST_F(UpgradesForPlayerTest, OnlyACarriersBodyOverThePadOpensThePanel)
{
    Build();
    const float padEdge = Zone.center.x + Zone.size.x * 0.5f;
    const float halfWidth = AmbulanceTuning {}.bodySize.x * 0.5f;
    // The car's side 0.3 m clear of the pad's edge: its trigger box reaches 0.9 m over the pad.
    carWalker->WalkTo({ padEdge + halfWidth + 0.3f, 0.0f, Zone.center.z });
    for (int i = 0; i < 600 && !carWalker->Arrived(); ++i)
        RunFrames(1);
    RunFrames(10);
    ASSERT_TRUE(carWalker->Arrived());
    EXPECT_FALSE(parts.panel->ActiveSelf());
    EXPECT_TRUE(events.empty());
    // Its side 0.3 m over the pad: open.
    carWalker->WalkTo({ padEdge + halfWidth - 0.3f, 0.0f, Zone.center.z });
    for (int i = 0; i < 120 && !carWalker->Arrived(); ++i)
        RunFrames(1);
    RunFrames(2);
    EXPECT_TRUE(parts.panel->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string> { "Open" })) << "one body, one opening";
}

TEST_F(UpgradesForPlayerTest, NewGameShowsLevelZeroAndABuyAppliesTheStepAtOnce)
{
    settings.SetInt(MoneyKey, 25);
    Build();
    WalkIn();
    RunFrames(2);
    ASSERT_TRUE(parts.panel->ActiveSelf());
    EXPECT_EQ(parts.levelTexts[CharacterSpeed]->Text(), "速度 - Lvl 0");
    EXPECT_EQ(parts.levelTexts[CharacterCapacity]->Text(), "容量 - Lvl 0");
    EXPECT_EQ(parts.levelTexts[AmbulanceSpeed]->Text(), "速度 - Lvl 0");
    EXPECT_EQ(parts.levelTexts[AmbulanceCapacity]->Text(), "容量 - Lvl 0");
    for (const Row row : { CharacterSpeed, CharacterCapacity, AmbulanceSpeed, AmbulanceCapacity }) {
        EXPECT_EQ(parts.costTexts[row]->Text(), "10");
        EXPECT_TRUE(Open(row)) << row;
    }
    const float speed = paramedicParts.movement->Speed();

    events.clear();
    Tap(parts.buttons[CharacterSpeed]);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 15);
    EXPECT_EQ(parts.levelTexts[CharacterSpeed]->Text(), "速度 - Lvl 1");
    EXPECT_EQ(parts.costTexts[CharacterSpeed]->Text(), "30");
    EXPECT_TRUE(Closed(CharacterSpeed));
    EXPECT_TRUE(Open(CharacterCapacity));
    EXPECT_FLOAT_EQ(paramedicParts.movement->Speed(), speed + 0.5f);
    EXPECT_EQ(events, (std::vector<std::string> { "Upgraded(stacker)" }));
    EXPECT_EQ(settings.GetInt("CharacterSpeedLevel", -1), 1);
    EXPECT_EQ(settings.GetInt("CharacterCapacityLevel", -1), 0);
    EXPECT_EQ(settings.GetInt(MoneyKey), 15);

    // Closed: a tap changes nothing and does not even ask the money store.
    int notEnough = 0;
    MoneyHandler::OnNotEnoughMoney().Subscribe([&] { ++notEnough; });
    events.clear();
    Tap(parts.buttons[CharacterSpeed]);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 15);
    EXPECT_EQ(parts.levelTexts[CharacterSpeed]->Text(), "速度 - Lvl 1");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(notEnough, 0);

    // The ambulance's rows act on the ambulance, whoever opened the panel; capacity reports its
    // growth after the upgrade.
    Tap(parts.buttons[AmbulanceCapacity]);
    EXPECT_EQ(car.ambulance->PatientsCapacity(), CarCapacity + 1);
    EXPECT_EQ(events, (std::vector<std::string> { "Upgraded(stacker)", "CapacityGrow" }));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 5);
}

TEST_F(UpgradesForPlayerTest, PricesClimbByTwentyAndTheMaximumShowsNinetyClosed)
{
    settings.SetInt(MoneyKey, 1000);
    Build();
    WalkIn();
    RunFrames(2);
    const int capacity = stacker->CharacterCapacity();
    std::vector<std::string> prices { parts.costTexts[CharacterCapacity]->Text() };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Open(CharacterCapacity)) << i;
        Tap(parts.buttons[CharacterCapacity]);
        prices.push_back(parts.costTexts[CharacterCapacity]->Text());
    }
    EXPECT_EQ(prices, (std::vector<std::string> { "10", "30", "50", "70", "90" }));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 1000 - 160);
    EXPECT_EQ(stacker->CharacterCapacity(), capacity + 4);
    EXPECT_EQ(parts.levelTexts[CharacterCapacity]->Text(), "容量 - Lvl 4");
    // At the maximum it looks as if it cannot be afforded, whatever the balance.
    EXPECT_TRUE(Closed(CharacterCapacity));
    Tap(parts.buttons[CharacterCapacity]);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 840);
    EXPECT_EQ(settings.GetInt("CharacterCapacityLevel"), 4);
}

TEST_F(UpgradesForPlayerTest, StoredLevelsAreAppliedOnTopOfTheBaseValuesAtStart)
{
    settings.SetInt("CharacterSpeedLevel", 3);
    settings.SetInt("CharacterCapacityLevel", 1);
    settings.SetInt("AmbulanceSpeedLevel", 2);
    settings.SetInt("AmbulanceCapacityLevel", 4);
    settings.SetInt(MoneyKey, 500);
    Build();
    const ParamedicTuning paramedicBase;
    EXPECT_FLOAT_EQ(paramedicParts.movement->Speed(), paramedicBase.speed + 1.5f);
    EXPECT_EQ(stacker->CharacterCapacity(), 3 + 1);
    EXPECT_FLOAT_EQ(car.movement->MaxSpeed(), CarSpeed + 6.0f);
    EXPECT_FLOAT_EQ(car.movement->Acceleration(), CarAcceleration + 6.0f);
    EXPECT_EQ(car.ambulance->PatientsCapacity(), CarCapacity + 4);
    EXPECT_EQ(parts.levelTexts[CharacterSpeed]->Text(), "速度 - Lvl 3");
    EXPECT_EQ(parts.costTexts[CharacterSpeed]->Text(), "70");
    EXPECT_EQ(parts.costTexts[AmbulanceCapacity]->Text(), "90");
    EXPECT_TRUE(Closed(AmbulanceCapacity));

    // One more ambulance-speed level adds its step to both at once.
    WalkIn();
    RunFrames(2);
    Tap(parts.buttons[AmbulanceSpeed]);
    EXPECT_FLOAT_EQ(car.movement->MaxSpeed(), CarSpeed + 9.0f);
    EXPECT_FLOAT_EQ(car.movement->Acceleration(), CarAcceleration + 9.0f);
    EXPECT_EQ(settings.GetInt("AmbulanceSpeedLevel"), 3);
    EXPECT_EQ(settings.GetInt(MoneyKey), 500 - 50);
}

// With no money every row is closed, and its button tinted, before the panel has ever been open;
// money earned meanwhile shows when the panel opens, in the buttons' own colour.
TEST_F(UpgradesForPlayerTest, RowsClosedBeforeThePanelFirstOpenedOpenInTheirOwnColour)
{
    Build();
    for (const Row row : { CharacterSpeed, CharacterCapacity, AmbulanceSpeed, AmbulanceCapacity })
        EXPECT_TRUE(Closed(row)) << row;
    MoneyHandler::AddMoney(100);
    WalkIn();
    RunFrames(2);
    const Kiln::Color own = UpgradesTuning {}.buyColor;
    for (const Row row : { CharacterSpeed, CharacterCapacity, AmbulanceSpeed, AmbulanceCapacity }) {
        EXPECT_TRUE(Open(row)) << row;
        EXPECT_EQ(parts.buttons[row]->Object().GetComponent<Kiln::Image>()->Color(), own) << row;
    }
}

// Killed after any number of writes, the stored money and the stored levels agree: the level is
// never stored without its price taken, nor the price without the level.
class UpgradesKillTest : public UpgradesForPlayerTest, public ::testing::WithParamInterface<int> { };

TEST_P(UpgradesKillTest, StoredMoneyAndLevelsAgreeAfterAKillAtAnyWrite)
{
    settings.SetInt(MoneyKey, 100);
    KillableSettingsStore dying(settings, GetParam());
    context.SetSettings(dying);
    Build();
    WalkIn();
    RunFrames(2);
    Tap(parts.buttons[CharacterSpeed]);
    Tap(parts.buttons[AmbulanceCapacity]);
    ASSERT_EQ(MoneyHandler::MoneyData().Value(), 100 - 10 - 10) << "in memory both were bought";

    // What a restarted game reads.
    const int speed = settings.GetInt("CharacterSpeedLevel");
    const int capacity = settings.GetInt("AmbulanceCapacityLevel");
    EXPECT_EQ(settings.GetInt(MoneyKey), 100 - 10 * speed - 10 * capacity)
        << "killed after " << GetParam() << " writes: speed " << speed << ", capacity " << capacity;
    context.SetSettings(settings);
}

INSTANTIATE_TEST_SUITE_P(AfterWrites, UpgradesKillTest, ::testing::Values(0, 1, 2, 3, 4));

} // namespace
} // namespace Orv::Wardhopper::Testing
