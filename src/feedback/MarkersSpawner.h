#pragma once
// MarkersSpawner: keeps a marker over every patient lying in a district, one over the ambulance
// while the paramedic walks and one over the hospital while the paramedic drives.
//
// - On its first frame it makes its pool of patient markers (copies of the patient-marker template
//   under its own object, _patientMarkersAmount of them switched off), sets up the ambulance and
//   hospital markers if the tutorial is complete, and subscribes to every district spawner alive
//   then (spawned, then despawned, in registry order), to the stacker's StackedPatient and to
//   getting in and out. Disabling unsubscribes all of it; a re-enabled spawner stays unsubscribed.
//   Patients already lying in a district on that first frame are marked then.
// - A spawned patient gets a marker from the pool, showing the patient's kind (its icon and
//   colour); a stacked or despawned one gives it back.
//   Hiding the marker of a patient that has none (never marked, or already hidden) does nothing,
//   so a district that spawned before this first frame cannot make it fail or return a marker
//   twice. Showing a patient that already has a marker reuses that marker.
// - Getting in turns the ambulance marker off and the hospital marker on; getting out the reverse.
//   Before the hospital marker is first made, car entry and exit leave it alone.
// - Patient markers held at the edge closer than a disc to an earlier one are covered by it, and
//   that one shows how many it stands for, so a far district's patients read as one marker with
//   a count instead of a pile on one corner. Worked out after every frame's updates.
// - Markers are drawn over the top row of the play screen (the money, the hospital's level); a
//   marker whose disc crosses one of the keep-clear rectangles is drawn see-through, so neither
//   hides the other. The city's markers keep out of that row by their own keep-out band
//   (MarkerView), so the fade is what is left for a row of another shape. A patient marker is
//   drawn see-through over the ambulance marker's load too, so the count stays readable.
// - The tutorial calls the three public operations during its flights.
#include "event/Callback.h"
#include "feedback/ITutorialMarkers.h"
#include "patients/ComponentPool.h"
#include "scene/Component.h"
#include "scene/Template.h"

#include <memory>
#include <utility>
#include <vector>

namespace Kiln {
class Camera;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class CharacterCarInteraction;
class Hospital;
class MarkerView;
class Patient;
class PatientsStacker;

class MarkersSpawner : public Kiln::Component, public ITutorialMarkers {
public:
    // Takes a marker from the pool and points it at the patient (reuses the patient's marker if
    // it still has one).
    void ShowPatientMarker(Patient& patient) override;
    // Points the ambulance marker at the ambulance and switches it on or off.
    void CreateAmbulanceMarker(bool isActive) override;
    // Makes a new hospital marker (from the template the first time, then a copy of the current
    // one, which is switched off), points it at the hospital and switches it on or off.
    void CreateHospitalMarker(bool isActive) override;

    // The marker a patient shows now, or null.
    MarkerView* PatientMarker(const Patient& patient) const;
    MarkerView* AmbulanceMarker() const { return _ambulanceMarker; }
    // Null until CreateHospitalMarker.
    MarkerView* HospitalMarker() const { return _hospitalMarker; }

    // Scene data. The templates are kept here: the copies refer to them for as long as they live.
    // Until the tutorial is wired the flag reads as complete.
    void SetIsTutorialComplete(Kiln::Callback<bool()> isComplete) { _isTutorialComplete = std::move(isComplete); }
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetCarInteractions(CharacterCarInteraction* interactions) { _carInteractions = interactions; }
    void SetCar(Ambulance* car) { _car = car; }
    void SetHospital(Hospital* hospital) { _hospital = hospital; }
    void SetPatientMarker(Kiln::Template marker) { _patientMarker = std::move(marker); }
    void SetAmbulanceMarker(MarkerView* marker) { _ambulanceMarker = marker; }
    void SetHospitalMarkerTemplate(Kiln::Template marker) { _hospitalMarkerTemplate = std::move(marker); }
    // Screen elements a marker crossing them must not hide (drawn see-through over them).
    void SetKeepClear(std::vector<const Kiln::UiRect*> rects) { _keepClear = std::move(rects); }
    // What a patient marker must not hide besides those: the ambulance marker's load, which the
    // ambulance marker itself stands under and so cannot keep clear of.
    void SetPatientKeepClear(std::vector<const Kiln::UiRect*> rects) { _patientKeepClear = std::move(rects); }
    int PatientMarkersAmount() const { return _patientMarkersAmount; }
    void SetPatientMarkersAmount(int amount) { _patientMarkersAmount = amount; }

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowPatientsMarkers(const std::vector<Patient*>& patients);
    void HidePatientsMarkers(const std::vector<Patient*>& patients);
    void HidePatientMarker(Patient& patient);
    void OnCharacterEnterCar();
    void OnCharacterExitCar();
    void Subscribe();
    void Unsubscribe();
    MarkerView* MakePatientMarker();
    void FadeOverKeepClear(MarkerView* marker, bool patient) const;
    Kiln::Vector2 ScreenSize() const;
    bool TutorialComplete() const { return !_isTutorialComplete || _isTutorialComplete(); }

    Kiln::Callback<bool()> _isTutorialComplete;
    Kiln::Camera* _camera = nullptr;
    PatientsStacker* _stacker = nullptr;
    CharacterCarInteraction* _carInteractions = nullptr;
    Ambulance* _car = nullptr;
    Hospital* _hospital = nullptr;
    Kiln::Template _patientMarker;
    MarkerView* _ambulanceMarker = nullptr;
    Kiln::Template _hospitalMarkerTemplate;
    MarkerView* _hospitalMarker = nullptr;
    int _patientMarkersAmount = 15;
    std::unique_ptr<ComponentPool<MarkerView>> _pool;
    // Patient to the marker it shows; an entry stays after its marker goes back (null then), so
    // a patient that comes round again reuses its slot and nothing is allocated in play.
    std::vector<std::pair<Patient*, MarkerView*>> _patientMarkers;
    // Per entry of _patientMarkers, during LateUpdate: how many markers the entry's stands for
    // (0: covered by an earlier one).
    std::vector<int> _groupCounts;
    std::vector<const Kiln::UiRect*> _keepClear;
    std::vector<const Kiln::UiRect*> _patientKeepClear;
    bool _subscribed = false;
};

} // namespace Orv::Wardhopper
