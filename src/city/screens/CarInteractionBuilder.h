#pragma once
// Getting in and out of the ambulance: "CarInteraction" with its CharacterCarInteraction, and its
// two round buttons at the bottom of the portrait screen on the given canvas, "EnterCarButton"
// (an arrow into a car, "IN") and "ExitCarButton" (an arrow out of it, "OUT"). Each is an Image
// with the engine Button and a MyButton whose OnClick is wired to EnterCar / ExitCar. Both start
// hidden; they share a place, since walking and driving never offer both.
#include "city/screens/UiStyle.h"
#include "math/Math.h"

namespace Kiln {
class BoxCollider;
class Canvas;
class GameObject;
class Image;
} // namespace Kiln

namespace Harrowmint {
class MyButton;
}

namespace Orv::Wardhopper {

class Ambulance;
class CameraManager;
class Character;
class CharacterCarInteraction;
class PatientsStacker;
struct AmbulanceParts;
struct ParamedicParts;

struct CarButtonsTuning {
    // Canvas units (reference 1080 x 1920): the buttons' diameter and their centre's height
    // above the bottom edge of the screen.
    float diameter = 230.0f;
    float height = 330.0f;
    Kiln::Color enterColor = Palette::Green;
    Kiln::Color exitColor = Palette::Red;
    Kiln::Color iconColor = Palette::White;
    float captionSize = TypeScale::Label;
};

// The parts are read during the call only; what they point at must outlive the interaction.
struct CarInteractionLinks {
    CameraManager* cameraManager = nullptr;
    // The paramedic: its Character and stacker.
    const ParamedicParts* paramedic = nullptr;
    // The ambulance: its Ambulance, the car trigger around it and the back door's trigger.
    const AmbulanceParts* ambulance = nullptr;
    // Parent of "CarInteraction"; nullptr makes it a root of the scene (the tutorial may keep
    // this object off until the first patient is stacked).
    Kiln::GameObject* parent = nullptr;
};

struct CarInteractionParts {
    Kiln::GameObject* root = nullptr;
    CharacterCarInteraction* interaction = nullptr;
    Kiln::Image* enterCarImage = nullptr;
    Kiln::Image* exitCarImage = nullptr;
    Harrowmint::MyButton* enterCarButton = nullptr;
    Harrowmint::MyButton* exitCarButton = nullptr;
    Kiln::BoxCollider* carTrigger = nullptr;
    Kiln::BoxCollider* carBackDoorTrigger = nullptr;
};

// Call inside the scene's build, or before its first frame.
CarInteractionParts BuildCarInteraction(
    Kiln::Canvas& canvas, const CarInteractionLinks& links, const CarButtonsTuning& tuning = {});

} // namespace Orv::Wardhopper
