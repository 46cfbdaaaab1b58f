#pragma once
// The screen markers of play, on the play screen's canvas under "Markers":
// - patient markers, copied from their template into the spawner's pool, each showing its
//   patient's kind: a white circle on dark red, a red triangle on white, an ink diamond on gold;
// - the ambulance marker (a car on blue) with the ambulance's load ("0/5") on a pill above it;
// - hospital markers (an "H" on green), made from their template when first needed;
// - the full-stack marker ("MAX"), shown over the paramedic when the stack is full.
// Each marker carries an arrow that shows only while the marker is held at the screen's edge,
// pointing at its off-screen target. Nothing here catches a touch: markers lie over the 3D view,
// where a touch steers.
#include "city/screens/UiStyle.h"
#include "event/Event.h"
#include "feedback/MarkerView.h"
#include "math/Math.h"
#include "scene/Template.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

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
    enum class Icon { Cross, Car, Letter, Circle, Triangle, Diamond } shape = Icon::Cross;
    // Canvas units (reference 1080 x 1920): the disc's diameter.
    float size = 110.0f;
    // Pixels the marker is lifted above its target's projection.
    float lift = 60.0f;
    // The marker's frame across, in diameters: it keeps the disc this far from the screen's
    // edge, leaving room between them for the arrow.
    float frame = 1.7f;
    // The band along the top the marker keeps out of; none unless the tuning sets one.
    MarkerKeepOut keepOut {};
};

// How a patient marker shows one kind of patient: its disc's colour and a shape of its own, so
// kinds are told apart by shape first and by colours chosen to stay apart in the three common
// colour-vision deficiencies (and from the ambulance's blue and the hospital's green).
struct PatientMarkerKind {
    Kiln::Color background;
    Kiln::Color icon;
    MarkerLook::Icon shape;
};

// The play screen's top row as markers keep out of it: from the counter's coin to the gear, down
// to the level's pill under the counter, with a little room.
inline constexpr MarkerKeepOut TopRowKeepOut { TopRow::CounterX - 220.0f, TopRow::GearX + 85.0f,
    TopRow::FromTop + TopRow::LevelBelowCounter + 48.0f };

struct MarkersTuning {
    MarkerLook patient { "PatientMarker", Palette::Red, Palette::White, MarkerLook::Icon::Cross, 104.0f, 60.0f, 1.7f,
        TopRowKeepOut };
    // In kind order: common, rare, epic. The icon is half the disc across: 26 pixels at 540 x 960.
    std::array<PatientMarkerKind, 3> kinds { {
        { Palette::Crimson, Palette::White, MarkerLook::Icon::Circle },
        { Palette::White, Palette::Crimson, MarkerLook::Icon::Triangle },
        { Palette::CoinGold, Palette::Ink, MarkerLook::Icon::Diamond },
    } };
    // Its load pill stands on it (up to 1.07 diameters over its centre, 1.3 across): the band it
    // keeps out of reaches that much further down and out.
    MarkerLook ambulance { "AmbulanceMarker", Palette::Blue, Palette::White, MarkerLook::Icon::Car, 120.0f, 90.0f, 1.7f,
        { TopRowKeepOut.left - 20.0f, TopRowKeepOut.right + 20.0f, TopRowKeepOut.belowTop + 70.0f } };
    // Lifted onto the hospital's roof, not above it: higher, a hospital near the top of the view
    // put its marker under the top row, and the board on its face stands just below.
    MarkerLook hospital { "HospitalMarker", Palette::Green, Palette::White, MarkerLook::Icon::Letter, 130.0f, 50.0f,
        1.7f, TopRowKeepOut };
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

// A marker template of the given look: a MarkerView on a disc, its icon and its edge arrow. With
// kinds, the disc holds one icon per kind and takes the kind's colour (MarkerView::ShowKind).
Kiln::Template MakeMarkerTemplate(const MarkerLook& look, const std::vector<PatientMarkerKind>& kinds = {});

// Call inside the scene's build, or before its first frame. The full-stack marker follows the
// paramedic only while the tutorial runs (as its flag says); afterwards it stays where it was put.
MarkersParts BuildMarkers(Kiln::Canvas& canvas, const MarkersLinks& links, const MarkersTuning& tuning = {});

} // namespace Orv::Wardhopper
