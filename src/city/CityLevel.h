#pragma once
// The game's level: the whole city of one layout file, built and wired in one place.
//
// Under the level root ("City", with its Level): the patient pool, the street (ground, roads,
// buildings, trees, edge walls), the hospital, the districts, the ambulance and the paramedic.
// On the given screen canvas: the joystick, the pick-up indicator, the enter and exit buttons, the
// upgrade panel, the locked districts' price buttons, the hospital's board, the markers, the money
// counter with the hospital's level under it, the level-up banner, the payments' amounts and the
// notice shown while progress is not being saved; the
// effects and the sounds of play follow them all. The
// first-run tutorial (last under the root) keeps the enter and exit buttons' object off until it
// has shown the way to the ambulance; on later runs it fills the start district.
// The camera rig hangs the game camera under the paramedic's view. Every reference between
// their components is set here, before anything wakes.
#include "city/EffectsBuilder.h"
#include "city/TutorialBuilder.h"
#include "city/layout/CityLayout.h"
#include "city/models/AmbulanceBuilder.h"
#include "city/models/DistrictBuilder.h"
#include "city/models/HospitalBuilder.h"
#include "city/models/ParamedicBuilder.h"
#include "city/models/PurchasableDistrictBuilder.h"
#include "city/screens/CarInteractionBuilder.h"
#include "city/screens/DistrictOpeningBuilder.h"
#include "city/screens/HintsBuilder.h"
#include "city/screens/HospitalHudBuilder.h"
#include "city/screens/MarkersBuilder.h"
#include "city/screens/MoneyCounterBuilder.h"
#include "city/screens/UnsavedProgressNoticeBuilder.h"
#include "city/screens/UpgradesBuilder.h"
#include "patients/PatientRepisitorySO.h"

#include <vector>

namespace Kiln {
class Camera;
class Canvas;
class GameObject;
class ParticleEffect;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class CameraManager;
class PatientPool;
class SoundPlayer;
class TouchInput;

// What the city draws on and looks through, and the level flow's celebration; all live in the
// game scene, outside the level.
struct CityScreen {
    Kiln::Camera* camera = nullptr;
    Kiln::Canvas* hud = nullptr;
    // Played over the hospital at each of its level-ups; optional.
    Kiln::ParticleEffect* fireworks = nullptr;
};

struct CityParts {
    Kiln::GameObject* root = nullptr;
    PatientPool* pool = nullptr;
    TouchInput* joystick = nullptr;
    CameraManager* cameraRig = nullptr;
    CarInteractionParts carInteraction;
    HospitalParts hospital;
    AmbulanceParts ambulance;
    ParamedicParts paramedic;
    // In layout order.
    std::vector<DistrictParts> districts;
    TutorialParts tutorial;
    // Spending money: the upgrades (all null without an upgrade zone in the layout) and the
    // locks of the districts that are sold, in layout order of those districts.
    UpgradesParts upgrades;
    std::vector<PurchasableDistrictParts> purchasableDistricts;
    // The camera's visit of a district just bought, with its name on a banner.
    DistrictOpeningParts districtOpenings;
    // On the play screen: the hospital's board, the markers, the money counter and the hospital's
    // level, level-ups and payments; in the level: the effects.
    HospitalBoardParts hospitalBoard;
    MarkersParts markers;
    MoneyCounterParts money;
    HospitalMomentsParts hospitalMoments;
    // What to do next: the first run's drag and load hints, and the word at the hospital.
    HintsParts hints;
    // The balance shown with the upgrade panel (null parts without an upgrade zone).
    MoneyViewParts upgradesMoney;
    // On the play screen, under an open panel: shown while the stored settings refuse writes.
    UnsavedProgressNoticeParts unsavedProgress;
    EffectsParts effects;
    SoundPlayer* sounds = nullptr;
};

// The three kinds of patient with their looks and the layout's values. The pool refers to the
// entries by address: keep the repository where it is while the city lives.
PatientRepisitorySO MakePatientRepository(const CityTuning& tuning);

// Builds the city under `parent` in one build. `layout`, `patients` and the screen's objects must
// outlive it.
CityParts BuildCity(Kiln::Scene& scene, Kiln::GameObject* parent, const CityLayout& layout,
    const PatientRepisitorySO& patients, const CityScreen& screen);

} // namespace Orv::Wardhopper
