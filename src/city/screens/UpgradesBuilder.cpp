/*
 * Builds the upgrade shop in two places: a card on the canvas, and a trigger zone with a painted
 * mark in the world. BuildPanel and BuildRow fill the shared UpgradesParts, using the row index as
 * the slot; BuildUpgrades then adds the zone and hands the pieces, the prices and the linked
 * owners to the UpgradesForPlayer component on the root. That hand-over has to be finished before
 * the component wakes, because the levels are applied then.
 */
#include "city/screens/UpgradesBuilder.h"

#include "city/screens/UiParts.h"
#include "economy/UpgradeZone.h"
#include "economy/UpgradesForPlayer.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/MyButton.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <string>

#include <algorithm>

namespace Orv::Wardhopper {

namespace {

using namespace UiParts;

// One characteristic: its level on the left, on the right a buy button whose face carries the
// coin and the price (the button greys itself and refuses taps when closed).
void BuildRow(Kiln::GameObject& card, const std::string& name, const char* caption, float y,
    const UpgradesTuning& tuning, UpgradesParts& parts, std::size_t index)
{
    // In the 860-wide row the two texts span 40 to 480 from the left edge and the buy button 515
    // to 835, so only 35 units are free between them.
    Kiln::GameObject& row = Element(card, name + " row", Middle, { 860.0f, 160.0f }, { 0.0f, y });
    Overlay(row, Kiln::UiShape::RoundedRect, Palette::Mist, 40.0f);
    // What the row buys, in the words of the headings above it, over the level the upgrades write
    // (with their own short prefix).
    Kiln::TextLabel& what = Text(row, name + " caption", caption, TypeScale::Small, Palette::Greyed, { 0.0f, 0.5f },
        { 440.0f, 56.0f }, { 260.0f, 40.0f });
    what.SetAlignment(Kiln::TextAlignment::Left);
    parts.captions[index] = &what;
    // The caption's box ends 12 above the row's middle and this one begins there, so making either
    // taller makes them overlap.
    Kiln::TextLabel& level = Text(
        row, name + " level", "", TypeScale::Body, Palette::Ink, { 0.0f, 0.5f }, { 440.0f, 76.0f }, { 260.0f, -26.0f });
    level.SetAlignment(Kiln::TextAlignment::Left);
    parts.levelTexts[index] = &level;

    const Kiln::Vector2 size { 320.0f, 120.0f };
    Kiln::GameObject& buy = Element(row, name + " buy", { 1.0f, 0.5f }, size, { -185.0f, 0.0f });
    // The face uses Shape where the decoration uses Overlay: overlays are not pressed, and this
    // one must be.
    Shape(buy, Kiln::UiShape::RoundedRect, tuning.buyColor, size.y * 0.5f);
    buy.AddComponent<Kiln::Button>();
    Kiln::Image& coin = Overlay(
        Element(buy, name + " coin", Middle, { 70.0f, 70.0f }, { -95.0f, 0.0f }), Kiln::UiShape::Coin, Palette::White);
    parts.moneyIcons[index] = &coin;
    // Measured from the button's centre, the coin spans -130 to -60 and the price box -60 to 140:
    // they touch but do not overlap.
    Kiln::TextLabel& cost = Text(
        buy, name + " price", "", TypeScale::Button, Palette::White, Middle, { 200.0f, 110.0f }, { 40.0f, 0.0f });
    parts.costTexts[index] = &cost;
    parts.buttons[index] = &buy.AddComponent<Harrowmint::MyButton>();
}

void BuildPanel(Kiln::GameObject& canvas, const UpgradesTuning& tuning, UpgradesParts& parts)
{
    Kiln::GameObject& panel = Element(canvas, "UpgradePanel", Middle, tuning.cardSize, { 0.0f, tuning.cardHeight });
    parts.panel = &panel;
    // A darker slab under the card, as the shell's buttons have, so the card reads as lifted.
    Kiln::GameObject& base = Element(panel, "Upgrade card base", Middle, tuning.cardSize, { 0.0f, -14.0f });
    Overlay(base, Kiln::UiShape::RoundedRect, Palette::Slab, 56.0f);
    // Created after the base so that it is drawn over it; the 14 units by which the base is
    // lowered stay visible along the bottom.
    Kiln::GameObject& card = Element(panel, "Upgrade card", Middle, tuning.cardSize);
    Overlay(card, Kiln::UiShape::RoundedRect, Palette::White, 56.0f);
    Text(card, "Upgrade title", "UPGRADES", TypeScale::Title, Palette::Ink, { 0.5f, 1.0f }, { 700.0f, 130.0f },
        { 0.0f, -90.0f });

    // Positions are relative to the card's middle, so heights are counted down from its top edge.
    // With the default height half is 530: the first row is centred at 225 and the last at -355,
    // whose lower edge at -435 leaves 95 units of card below it.
    const float half = tuning.cardSize.y * 0.5f;
    Text(card, "Paramedic heading", "PARAMEDIC", TypeScale::Label, Palette::Greyed, Middle, { 860.0f, 70.0f },
        { 0.0f, half - 205.0f });
    // The last argument is the row's slot in the UpgradesParts arrays and must keep the order in
    // which BuildUpgrades passes them on.
    BuildRow(card, "Character speed", "SPEED", half - 305.0f, tuning, parts, 0);
    BuildRow(card, "Character capacity", "CAPACITY", half - 480.0f, tuning, parts, 1);
    Text(card, "Ambulance heading", "AMBULANCE", TypeScale::Label, Palette::Greyed, Middle, { 860.0f, 70.0f },
        { 0.0f, half - 610.0f });
    BuildRow(card, "Ambulance speed", "SPEED", half - 710.0f, tuning, parts, 2);
    BuildRow(card, "Ambulance capacity", "CAPACITY", half - 885.0f, tuning, parts, 3);

    // The exit button sits on the card's top-right corner.
    Kiln::GameObject& exit = Element(card, "Upgrade exit", { 1.0f, 1.0f }, { 130.0f, 130.0f }, { -30.0f, -30.0f });
    Shape(exit, Kiln::UiShape::Circle, tuning.exitColor);
    exit.AddComponent<Kiln::Button>();
    // The turns are a quarter of pi each way, 45 degrees, so the two bars cross at a right angle.
    for (const float turn : { 0.785398f, -0.785398f }) {
        Overlay(Element(exit, "Upgrade exit cross", Middle, { 70.0f, 16.0f }), Kiln::UiShape::RoundedRect,
            Palette::White, 8.0f)
            .SetRotation(turn);
    }
    parts.exitButton = &exit.AddComponent<Harrowmint::MyButton>();
}

} // namespace

UpgradesParts BuildUpgrades(
    Kiln::Canvas& canvas, const LayoutBox& zone, const UpgradesLinks& links, const UpgradesTuning& tuning)
{
    Kiln::Scene& scene = canvas.Object().OwnerScene();
    UpgradesParts parts;
    // The panel hangs under the canvas and not under "Upgrades", so switching the root off does
    // not hide an open card.
    BuildPanel(canvas.Object(), tuning, parts);

    Kiln::GameObject& root = scene.CreateObject("Upgrades", links.parent);
    parts.root = &root;
    Kiln::GameObject& zoneObject = scene.CreateObject("UpgradeZone", &root);
    // Set as a world position, so a parent placed away from the origin does not shift the zone.
    zoneObject.Transform().SetPosition(zone.center);
    Kiln::BoxCollider& volume = zoneObject.AddComponent<Kiln::BoxCollider>();
    volume.SetSize(zone.size);
    volume.SetIsTrigger(true);
    parts.zone = &zoneObject.AddComponent<UpgradeZone>();

    // The mark lies on the ground under the volume: a border with a lighter inside. No collider.
    const float groundY = -zone.center.y;
    Kiln::GameObject& border = scene.CreateObject("UpgradeZone mark border", &zoneObject);
    // Local heights start from groundY, which puts world height 0 at the ground. Raised by half
    // its thickness, the default border fills 0 to 0.03.
    border.Transform().SetLocalPosition({ 0.0f, groundY + tuning.markThickness * 0.5f, 0.0f });
    border.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.markBorderColor)
        .SetMeshScale({ zone.size.x, tuning.markThickness, zone.size.z });
    Kiln::GameObject& inside = scene.CreateObject("UpgradeZone mark", &zoneObject);
    // Half a thickness higher than the border, so its top is at 0.045 against 0.03; level tops
    // would flicker against each other.
    inside.Transform().SetLocalPosition({ 0.0f, groundY + tuning.markThickness, 0.0f });
    inside.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.markColor)
        .SetMeshScale(
            { zone.size.x - 2.0f * tuning.markBorder, tuning.markThickness, zone.size.z - 2.0f * tuning.markBorder });

    // An arrow pointing up the screen on the mark: the place where things get better. The wedge's
    // triangular end, laid flat, is the head.
    const float arrow = std::min(zone.size.x, zone.size.z) - 2.0f * tuning.markBorder;
    // Another half thickness up: the arrow's top is at 0.06, clear of the inside's 0.045.
    const float arrowY = groundY + tuning.markThickness * 1.5f;
    Kiln::GameObject& head = scene.CreateObject("UpgradeZone arrow", &zoneObject);
    head.Transform().SetLocalPosition({ 0.0f, arrowY, arrow * 0.15f });
    Kiln::MeshRenderer& headMesh = head.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Wedge, tuning.markBorderColor);
    headMesh.SetMeshRotation(Kiln::Math::Euler(90.0f, 0.0f, 0.0f));
    // The mesh is turned a quarter about x, so the second value runs along the ground and the
    // third, the thickness, points up.
    headMesh.SetMeshScale({ arrow * 0.6f, arrow * 0.4f, tuning.markThickness });
    Kiln::GameObject& shaft = scene.CreateObject("UpgradeZone arrow shaft", &zoneObject);
    // In shares of the arrow's size the shaft covers -0.36 to -0.04 and the head -0.05 to 0.35, so
    // they overlap by 0.01 and no gap shows.
    shaft.Transform().SetLocalPosition({ 0.0f, arrowY, -arrow * 0.2f });
    shaft.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.markBorderColor)
        .SetMeshScale({ arrow * 0.22f, tuning.markThickness, arrow * 0.32f });

    UpgradesForPlayer& upgrades = root.AddComponent<UpgradesForPlayer>();
    parts.upgrades = &upgrades;
    // With the default tuning the four levels of a characteristic cost 10, 30, 50 and 70.
    upgrades.SetMaxCharacteristicLevel(tuning.maxLevel);
    upgrades.SetBaseUpgradeCost(tuning.basePrice);
    upgrades.SetAdditionalCostPerLevel(tuning.priceStep);
    upgrades.SetUpgradeZone(parts.zone);
    upgrades.SetUpgradePanel(parts.panel);
    upgrades.SetCharMovement(links.characterMovement);
    upgrades.SetAmbulanceMovement(links.carMovement);
    upgrades.SetStacker(links.stacker);
    upgrades.SetAmbulance(links.ambulance);
    // Slots 0 to 3 are character speed, character capacity, ambulance speed and ambulance
    // capacity. The texts, buttons and icons must all follow this order, or a row shows another
    // one's price or level.
    upgrades.SetCostTexts(parts.costTexts[0], parts.costTexts[1], parts.costTexts[2], parts.costTexts[3]);
    upgrades.SetLevelTexts(parts.levelTexts[0], parts.levelTexts[1], parts.levelTexts[2], parts.levelTexts[3]);
    upgrades.SetButtons(parts.buttons[0], parts.buttons[1], parts.buttons[2], parts.buttons[3]);
    upgrades.SetExitButton(parts.exitButton);
    upgrades.SetMoneyIcons({ parts.moneyIcons.begin(), parts.moneyIcons.end() });
    parts.panel->SetActive(false);
    return parts;
}

} // namespace Orv::Wardhopper
