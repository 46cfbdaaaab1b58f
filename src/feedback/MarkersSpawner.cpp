#include "feedback/MarkersSpawner.h"

#include "ambulance/Ambulance.h"
#include "ambulance/CharacterCarInteraction.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/Hospital.h"
#include "feedback/MarkerView.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <stdexcept>

namespace Orv::Wardhopper {

void MarkersSpawner::Start()
{
    _pool = std::make_unique<ComponentPool<MarkerView>>([this] { return MakePatientMarker(); }, _patientMarkersAmount);
    // Every patient of the city can lie at once at most; room for the usual districts' worth up
    // front keeps the first spawns from growing the table in play.
    _patientMarkers.reserve(64);
    if (TutorialComplete()) {
        CreateHospitalMarker(false);
        CreateAmbulanceMarker(true);
    }
    Subscribe();
    // A district may have laid its patients before this first frame (the start district fills as
    // the level loads); they are marked as if their spawn had come now.
    for (DistrictPatientSpawner* spawner : DistrictPatientSpawner::AllPatientSpawners())
        for (Patient* patient : spawner->Patients())
            ShowPatientMarker(*patient);
}

void MarkersSpawner::OnDisable()
{
    if (_subscribed)
        Unsubscribe();
}

void MarkersSpawner::Subscribe()
{
    for (DistrictPatientSpawner* spawner : DistrictPatientSpawner::AllPatientSpawners()) {
        spawner->OnPatientsSpawned.Subscribe(this, &MarkersSpawner::ShowPatientsMarkers);
        spawner->OnPatientsDespawned.Subscribe(this, &MarkersSpawner::HidePatientsMarkers);
    }
    if (_stacker)
        _stacker->StackedPatient.Subscribe(this, &MarkersSpawner::HidePatientMarker);
    if (_carInteractions) {
        _carInteractions->CharacterEnterCar.Subscribe(this, &MarkersSpawner::OnCharacterEnterCar);
        _carInteractions->CharacterExitCar.Subscribe(this, &MarkersSpawner::OnCharacterExitCar);
    }
    _subscribed = true;
}

void MarkersSpawner::Unsubscribe()
{
    // Spawners gone since the first frame have left the registry; leaving one that was never
    // subscribed is harmless.
    for (DistrictPatientSpawner* spawner : DistrictPatientSpawner::AllPatientSpawners()) {
        spawner->OnPatientsSpawned.Unsubscribe(this, &MarkersSpawner::ShowPatientsMarkers);
        spawner->OnPatientsDespawned.Unsubscribe(this, &MarkersSpawner::HidePatientsMarkers);
    }
    if (_stacker)
        _stacker->StackedPatient.Unsubscribe(this, &MarkersSpawner::HidePatientMarker);
    if (_carInteractions) {
        _carInteractions->CharacterEnterCar.Unsubscribe(this, &MarkersSpawner::OnCharacterEnterCar);
        _carInteractions->CharacterExitCar.Unsubscribe(this, &MarkersSpawner::OnCharacterExitCar);
    }
    _subscribed = false;
}

MarkerView* MarkersSpawner::MakePatientMarker()
{
    if (!_patientMarker.build)
        throw std::logic_error("MarkersSpawner '" + Object().Name() + "' has no patient-marker template");
    Kiln::GameObject& copy = Object().OwnerScene().Instantiate(_patientMarker, &Object());
    MarkerView* marker = copy.GetComponent<MarkerView>();
    if (!marker)
        throw std::logic_error("the patient-marker template '" + _patientMarker.name + "' makes no MarkerView");
    return marker;
}

Kiln::Vector2 MarkersSpawner::ScreenSize() const
{
    return { static_cast<float>(_camera->ScreenWidth()), static_cast<float>(_camera->ScreenHeight()) };
}

void MarkersSpawner::ShowPatientMarker(Patient& patient)
{
    if (!_pool)
        return;
    std::pair<Patient*, MarkerView*>* entry = nullptr;
    for (auto& e : _patientMarkers)
        if (e.first == &patient)
            entry = &e;
    if (!entry)
        entry = &_patientMarkers.emplace_back(&patient, nullptr);
    // A patient shown twice (spawned, then pointed out by the tutorial) keeps one marker; a second
    // one would be left on the screen once the first went back.
    if (!entry->second)
        entry->second = _pool->Take();
    entry->second->Init(&patient.Object(), _camera, ScreenSize());
}

void MarkersSpawner::HidePatientMarker(Patient& patient)
{
    for (auto& e : _patientMarkers)
        if (e.first == &patient) {
            if (e.second)
                _pool->Return(e.second);
            e.second = nullptr;
            return;
        }
}

MarkerView* MarkersSpawner::PatientMarker(const Patient& patient) const
{
    for (const auto& e : _patientMarkers)
        if (e.first == &patient)
            return e.second;
    return nullptr;
}

void MarkersSpawner::ShowPatientsMarkers(const std::vector<Patient*>& patients)
{
    for (Patient* patient : patients)
        ShowPatientMarker(*patient);
}

void MarkersSpawner::HidePatientsMarkers(const std::vector<Patient*>& patients)
{
    for (Patient* patient : patients)
        HidePatientMarker(*patient);
}

void MarkersSpawner::CreateAmbulanceMarker(bool isActive)
{
    if (!_ambulanceMarker)
        return;
    _ambulanceMarker->Init(&_car->Object(), _camera, ScreenSize());
    _ambulanceMarker->Object().SetActive(isActive);
}

void MarkersSpawner::CreateHospitalMarker(bool isActive)
{
    Kiln::Scene& scene = Object().OwnerScene();
    MarkerView* previous = _hospitalMarker;
    Kiln::GameObject& copy = previous ? scene.InstantiateCopy(previous->Object(), &Object())
                                      : scene.Instantiate(_hospitalMarkerTemplate, &Object());
    // The old marker is no longer switched by getting in and out; left on, it would stay on the
    // screen for good.
    if (previous)
        previous->Object().SetActive(false);
    _hospitalMarker = copy.GetComponent<MarkerView>();
    if (!_hospitalMarker)
        throw std::logic_error(
            "the hospital-marker template '" + _hospitalMarkerTemplate.name + "' makes no MarkerView");
    _hospitalMarker->Init(&_hospital->Object(), _camera, ScreenSize());
    copy.SetActive(isActive);
}

void MarkersSpawner::OnCharacterEnterCar()
{
    if (_ambulanceMarker)
        _ambulanceMarker->Object().SetActive(false);
    if (_hospitalMarker)
        _hospitalMarker->Object().SetActive(true);
}

void MarkersSpawner::OnCharacterExitCar()
{
    if (_ambulanceMarker)
        _ambulanceMarker->Object().SetActive(true);
    if (_hospitalMarker)
        _hospitalMarker->Object().SetActive(false);
}

} // namespace Orv::Wardhopper
