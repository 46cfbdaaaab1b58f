#include "city/screens/CarInteractionBuilder.h"

#include "ambulance/CharacterCarInteraction.h"
#include "city/models/AmbulanceBuilder.h"
#include "city/models/ParamedicBuilder.h"
#include "city/screens/UiParts.h"
#include "patients/AmbulanceRecieveZone.h"
#include "physics/BoxCollider.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/MyButton.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <numbers>
#include <vector>

namespace Orv::Wardhopper {

namespace {

using namespace UiParts;

// The button's own disc takes the taps; what is drawn on it lets them through.
Kiln::Image& Picture(Kiln::GameObject& parent, const char* name, Kiln::UiShape shape, const Kiln::Color& color,
    Kiln::Vector2 size, Kiln::Vector2 offset)
{
    return Overlay(Element(parent, name, Middle, size, offset), shape, color, size.y * 0.25f);
}

// A round button with a small car and an arrow into it (entering) or out of it (leaving), and a
// short caption below them.
Kiln::Image& CarButton(Kiln::GameObject& canvas, const char* name, bool into, const char* caption,
    const Kiln::Color& color, const CarButtonsTuning& tuning, Harrowmint::MyButton*& button,
    CharacterCarInteraction& interaction)
{
    const float d = tuning.diameter;
    Kiln::GameObject& object = Element(canvas, name, { 0.5f, 0.0f }, { d, d }, { 0.0f, tuning.height });
    Kiln::Image& disc = Shape(object, Kiln::UiShape::Circle, color);
    object.AddComponent<Kiln::Button>();

    // The car on the right, the arrow on its left pointing at it or away from it.
    Picture(
        object, "Car", Kiln::UiShape::RoundedRect, tuning.iconColor, { d * 0.3f, d * 0.2f }, { d * 0.16f, d * 0.08f });
    Kiln::Image& arrow = Picture(
        object, "Arrow", Kiln::UiShape::Arrow, tuning.iconColor, { d * 0.22f, d * 0.22f }, { -d * 0.18f, d * 0.08f });
    // The arrow shape points up unturned; a quarter turn clockwise points it at the car.
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    arrow.SetRotation(into ? -quarter : quarter);
    Text(object, "Label", caption, tuning.captionSize, tuning.iconColor, Middle, { d, d * 0.25f }, { 0.0f, -d * 0.2f });

    button = &object.AddComponent<Harrowmint::MyButton>();
    button->OnClick.Subscribe(
        &interaction, into ? &CharacterCarInteraction::EnterCar : &CharacterCarInteraction::ExitCar);
    object.SetActive(false);
    return disc;
}

// The car trigger is the trigger box on the ambulance's own object (beside its solid body); the
// back door's is the box of its receive zone.
Kiln::BoxCollider* CarTriggerOf(const AmbulanceParts& car)
{
    std::vector<Kiln::BoxCollider*> boxes;
    car.root->GetComponents<Kiln::BoxCollider>(boxes);
    for (Kiln::BoxCollider* box : boxes)
        if (box->IsTrigger())
            return box;
    return nullptr;
}

} // namespace

CarInteractionParts BuildCarInteraction(
    Kiln::Canvas& canvas, const CarInteractionLinks& links, const CarButtonsTuning& tuning)
{
    Kiln::Scene& scene = canvas.Object().OwnerScene();
    CarInteractionParts parts;
    Kiln::GameObject& root = scene.CreateObject("CarInteraction", links.parent);
    parts.root = &root;
    CharacterCarInteraction& interaction = root.AddComponent<CharacterCarInteraction>();
    parts.interaction = &interaction;
    interaction.SetCameraManager(links.cameraManager);
    if (links.paramedic) {
        interaction.SetCharacter(links.paramedic->character);
        interaction.SetStacker(links.paramedic->stacker);
    }
    if (links.ambulance) {
        parts.carTrigger = CarTriggerOf(*links.ambulance);
        if (links.ambulance->receiveZone)
            parts.carBackDoorTrigger = links.ambulance->receiveZone->Object().GetComponent<Kiln::BoxCollider>();
        interaction.SetAmbulance(links.ambulance->ambulance);
        interaction.SetCarTrigger(parts.carTrigger);
        interaction.SetCarBackDoorTrigger(parts.carBackDoorTrigger);
    }
    parts.enterCarImage = &CarButton(
        canvas.Object(), "EnterCarButton", true, "IN", tuning.enterColor, tuning, parts.enterCarButton, interaction);
    parts.exitCarImage = &CarButton(
        canvas.Object(), "ExitCarButton", false, "OUT", tuning.exitColor, tuning, parts.exitCarButton, interaction);
    interaction.SetEnterCarButton(parts.enterCarImage);
    interaction.SetExitCarButton(parts.exitCarImage);
    return parts;
}

} // namespace Orv::Wardhopper
