#pragma once
// The upgrades: "Upgrades" with UpgradesForPlayer, its "UpgradeZone" (a static trigger box with a
// soft mark on the ground where a player sees it) and, on the play screen canvas, "UpgradePanel":
// a card with two sections (the paramedic, the ambulance) of two rows each (speed, capacity).
// A row shows what it buys in the headings' words ("SPEED", "CAPACITY") over its level
// as the upgrades write it ("速度 - Lvl 0"), and a buy button carrying the price beside a coin; the
// card's corner holds the exit button. The panel starts switched off: the zone opens it.
#include "city/layout/CityLayout.h"
#include "city/screens/UiStyle.h"
#include "math/Math.h"

#include <array>
#include <cstdint>

namespace Kiln {
class Canvas;
class GameObject;
class Image;
class TextLabel;
} // namespace Kiln

namespace Harrowmint {
class MyButton;
}

namespace Orv::Wardhopper {

class Ambulance;
class CarMovement;
class CharacterMovement;
class PatientsStacker;
class UpgradeZone;
class UpgradesForPlayer;

struct UpgradesTuning {
    // Metres: the ground mark's thickness and the width of its lighter border.
    float markThickness = 0.03f;
    float markBorder = 0.35f;
    Kiln::Color markColor { 0.99f, 0.88f, 0.55f, 1.0f };
    Kiln::Color markBorderColor { 0.98f, 0.72f, 0.30f, 1.0f };
    // Canvas units (reference 1080 x 1920): the card's size and its centre's height above the
    // screen's centre, clear of the car buttons at the bottom and the settings gear at the top.
    Kiln::Vector2 cardSize { 940.0f, 1060.0f };
    float cardHeight = 80.0f;
    Kiln::Color buyColor = Palette::Green;
    Kiln::Color exitColor = Palette::Red;
    // The highest level of every characteristic, the price of level 1 and what each level
    // already owned adds to it.
    std::int32_t maxLevel = 4;
    std::int32_t basePrice = 10;
    std::int32_t priceStep = 20;
};

// The four owners of the upgraded values; they must outlive the upgrades.
struct UpgradesLinks {
    CharacterMovement* characterMovement = nullptr;
    CarMovement* carMovement = nullptr;
    PatientsStacker* stacker = nullptr;
    Ambulance* ambulance = nullptr;
    // Parent of "Upgrades"; nullptr makes it a root of the scene.
    Kiln::GameObject* parent = nullptr;
};

// The rows in the order character speed, character capacity, ambulance speed, ambulance capacity.
struct UpgradesParts {
    Kiln::GameObject* root = nullptr;
    UpgradesForPlayer* upgrades = nullptr;
    UpgradeZone* zone = nullptr;
    Kiln::GameObject* panel = nullptr;
    std::array<Kiln::TextLabel*, 4> captions {};
    std::array<Kiln::TextLabel*, 4> levelTexts {};
    std::array<Kiln::TextLabel*, 4> costTexts {};
    std::array<Harrowmint::MyButton*, 4> buttons {};
    std::array<Kiln::Image*, 4> moneyIcons {};
    Harrowmint::MyButton* exitButton = nullptr;
};

// Builds the zone at `zone` (world box) and the panel on `canvas`. Call inside the scene's build:
// the levels are applied when UpgradesForPlayer wakes, on top of the values the owners hold then.
UpgradesParts BuildUpgrades(
    Kiln::Canvas& canvas, const LayoutBox& zone, const UpgradesLinks& links, const UpgradesTuning& tuning = {});

} // namespace Orv::Wardhopper
