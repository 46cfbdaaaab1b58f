#pragma once
// The screen markers of play, on the play screen's canvas under "Markers":
// - patient markers (a white cross on red), copied from their template into the spawner's pool;
// - the ambulance marker (a car on blue) with the ambulance's load ("0/5") on a pill above it;
// - hospital markers (an "H" on green), made from their template when first needed;
// - the full-stack marker ("MAX"), shown over the paramedic when the stack is full.
// Each marker carries an arrow that shows only while the marker is held at the screen's edge,
// pointing at its off-screen target. Nothing here catches a touch: markers lie over the 3D view,
// where a touch steers.
#include "city/screens/UiStyle.h"
#include "event/Event.h"
#include "math/Math.h"
#include "scene/Template.h"

#include <functional>
#include <string>

namespace Kiln {
class Camera;
class Canvas;
class GameObject;
class Scene;
class TextLabel;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class AmbulanceCapacityMarker;
class CharacterCarInteraction;
class Hospital;
class MarkerView;
class MarkersSpawner;
class MaxMarkerFollower;
class PatientsStacker;

struct MarkerLook {
    std::string name = "Marker";
    Kiln::Color background = Palette::Red;
    Kiln::Color icon = Palette::White;
    enum class Icon { Cross, Car, Letter } shape = Icon::Cross;
    // Canvas units (reference 1080 x 1920): the disc's diameter.
    float size = 110.0f;
    // Pixels the marker is lifted above its target's projection.
    float lift = 60.0f;
    // The marker's frame across, in diameters: it keeps the disc this far from the screen's
    // edge, leaving room between them for the arrow.
    float frame = 1.7f;
};

struct MarkersTuning {
    MarkerLook patient { "PatientMarker", Palette::Red, Palette::White, MarkerLook::Icon::Cross, 96.0f, 60.0f };
    MarkerLook ambulance { "AmbulanceMarker", Palette::Blue, Palette::White, MarkerLook::Icon::Car, 120.0f, 90.0f };
    MarkerLook hospital { "HospitalMarker", Palette::Green, Palette::White, MarkerLook::Icon::Letter, 130.0f, 120.0f };
    int patientMarkersAmount = 15;
    Kiln::Color fullStack = Palette::Orange;
    Kiln::Color loadPill = Palette::Glass;
};

// Read during the call; what they point at must outlive the markers.
struct MarkersLinks {
    Kiln::Camera* camera = nullptr;
    PatientsStacker* stacker = nullptr;
    CharacterCarInteraction* carInteraction = nullptr;
    Ambulance* ambulance = nullptr;
    Hospital* hospital = nullptr;
    // The tutorial's Complete flag; unset reads as complete.
    std::function<bool()> isTutorialComplete;
    // The upgrades' OnAmbulansCapacityGrow, so the load text shows the new capacity; optional.
    Kiln::Event<>* onAmbulanceCapacityGrow = nullptr;
};

struct MarkersParts {
    Kiln::GameObject* root = nullptr;
    MarkersSpawner* spawner = nullptr;
    MarkerView* ambulanceMarker = nullptr;
    MaxMarkerFollower* maxMarker = nullptr;
    Kiln::UiRect* fullStackMarker = nullptr;
    AmbulanceCapacityMarker* capacityMarker = nullptr;
    Kiln::GameObject* loadBody = nullptr;
    Kiln::TextLabel* loadText = nullptr;
};

// A marker template of the given look: a MarkerView on a disc, its icon and its edge arrow.
Kiln::Template MakeMarkerTemplate(const MarkerLook& look);

// Call inside the scene's build, or before its first frame. The full-stack marker follows the
// paramedic only while the tutorial runs (as its flag says); afterwards it stays where it was put.
MarkersParts BuildMarkers(Kiln::Canvas& canvas, const MarkersLinks& links, const MarkersTuning& tuning = {});

} // namespace Orv::Wardhopper
